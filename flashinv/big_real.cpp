// SPDX-License-Identifier: MIT
#include "flashinv/big_real.h"

#include "platform/isa_bridge.h"
#include "platform/ports.h"

namespace {

void wait_input_empty() {
    for (uint16_t polls = 0; polls < kKbcMaxPolls; ++polls)
        if (!(port_in8(kKbcStatusPort) & kKbcStatusInputFull))
            return;
}

// 65535 passes of an empty loop, no timer: the gate takes a moment to switch.
// The volatile counter keeps the compiler from removing the loop.
void wait_gate_settled() {
    volatile uint16_t count = 0xFFFF;
    while (count != 0)
        count = static_cast<uint16_t>(count - 1);
}

} // namespace

void set_a20_gate(uint8_t output_port) {
    wait_input_empty();
    port_out8(kKbcCommandPort, kKbcWriteOutputPort);
    wait_input_empty();
    port_out8(kKbcDataPort, output_port);
    wait_gate_settled();
}

// The negative controls of the emulator checks (tests/bochs/) compile this
// file once more with one of the two steps left out; the kit's programs
// define neither macro.
void set_big_real_mode(SavedInterruptFlag& interrupts) {
    interrupts = interrupts_disable();
#ifndef FWKIT_CONTROL_SKIP_LIMIT_SWITCH
    cpu_mode_set(kSelectorFlat);
#endif
#ifndef FWKIT_CONTROL_SKIP_A20_OPEN
    set_a20_gate(kA20On);
#endif
}

void set_real_mode(const SavedInterruptFlag& interrupts) {
    cpu_mode_set(kSelectorReal);
    set_a20_gate(kA20Off);
    interrupts_restore(interrupts);
}

void enable_bios_decode(SavedBiosDecode& saved) {
    port_out32(kPciConfigAddressPort, kBridgeDecodeAddress);
    saved.registers = port_in32(kPciConfigDataPort);
    port_out32(kPciConfigAddressPort, kBridgeDecodeAddress);
    port_out32(kPciConfigDataPort, (saved.registers & kDecodeKeep) | kDecodeWide);
}

void restore_bios_decode(const SavedBiosDecode& saved) {
    port_out32(kPciConfigAddressPort, kBridgeDecodeAddress);
    port_out32(kPciConfigDataPort, saved.registers);
}
