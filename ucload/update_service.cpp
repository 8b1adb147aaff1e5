#include "ucload/update_service.h"

#include "platform/bios_update.h"
#include "platform/ports.h"

uint16_t slot_count;

namespace {

// The power-on self-test diagnostic port.
constexpr uint16_t kPostPort = 0x80;

} // namespace

uint16_t update_service_call(uint8_t function, uint8_t* buffer, uint16_t slot) {
    port_out8(kPostPort, 0x80);
    Int15D042Regs regs = {};
    regs.si = slot;
    regs.record = buffer;
    regs.bl = function;
    bios_int15_d042(&regs);
    const uint8_t status_code = regs.carry ? regs.ah : 0;
    port_out8(kPostPort, status_code);
    slot_count = regs.si_out;
    return static_cast<uint16_t>(status_code << 8 | regs.al);
}
