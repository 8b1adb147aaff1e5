#include "flashinv/big_real.h"

#include "platform/cpu_mode.h"
#include "platform/ports.h"

namespace {

// Registers 4Ch-4Fh as read before the decode was widened.
uint32_t piix4c;

// A controller that never empties its input buffer costs the whole count,
// and the caller writes all the same.
void wait_input_empty() {
    for (uint16_t polls = 0; polls < kKbcMaxPolls; ++polls)
        if (!(port_in8(kKbcStatus) & kKbcInputFull))
            return;
}

// 65535 passes of an empty loop, no timer: the gate takes a moment to switch.
// The volatile counter keeps the compiler from removing the loop.
void Time_Waste() {
    volatile uint16_t count = 0xFFFF;
    while (count != 0)
        count = static_cast<uint16_t>(count - 1);
}

} // namespace

void A20(uint8_t output_port) {
    wait_input_empty();
    port_out8(kKbcStatus, kKbcWriteOutputPort);
    wait_input_empty();
    port_out8(kKbcData, output_port);
    Time_Waste();
}

// The negative controls of the emulator checks (tests/bochs/) compile this
// file once more with one of the two steps left out; the kit's programs
// define neither macro.
void Set_Big_Real_Mode() {
#ifndef FWKIT_CONTROL_SKIP_LIMIT_SWITCH
    Set_CPU_Mode(kSelectorFlat);
#endif
#ifndef FWKIT_CONTROL_SKIP_A20_OPEN
    A20(kA20On);
#endif
}

void Set_Real_Mode() {
    Set_CPU_Mode(kSelectorReal);
    A20(kA20Off);
}

void Enable_BIOS_Decode() {
    port_out32(kPciConfigAddress, kBridgeReg4C);
    piix4c = port_in32(kPciConfigData);
    port_out32(kPciConfigAddress, kBridgeReg4C);
    port_out32(kPciConfigData, (piix4c & kDecodeKeep) | kDecodeWide);
}

void Restore_BIOS_Decode() {
    port_out32(kPciConfigAddress, kBridgeReg4C);
    port_out32(kPciConfigData, piix4c);
}
