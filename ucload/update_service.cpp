// SPDX-License-Identifier: MIT
#include "ucload/update_service.h"

#include "platform/diagnostic_port.h"
#include "platform/ports.h"

namespace {

// What the diagnostic port shows during a call; the status code after it.
constexpr uint8_t kPostServiceCall = 0x80;

} // namespace

ServiceAnswer update_service_call(uint8_t function, uint8_t* buffer, uint16_t slot) {
    port_out8(kPostPort, kPostServiceCall);
    Int15D042Regs regs = {};
    regs.si = slot;
    regs.record = buffer;
    regs.bl = function;
    bios_int15_d042(&regs);
    // A call fails by CF alone: on success AH and AL hold whatever the BIOS
    // left there (D0h and 42h from AX = D042h on many), which must not be
    // taken for a failure.
    ServiceAnswer answer;
    answer.status = regs.carry ? static_cast<UpdateStatus>(regs.ah) : UpdateStatus::ok;
    answer.al = regs.al;
    answer.si = regs.si_out;
    port_out8(kPostPort, static_cast<uint8_t>(answer.status));
    return answer;
}
