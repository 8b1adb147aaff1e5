/*
 * Answers the loader's BIOS interrupt, CPUID and port calls from memory, all through the one
 * global service. A test sets the slots, the processor and the fault in it, runs the loader's
 * logic and then looks at what was recorded. Calls are recorded before the fault is checked, so a
 * failing call is in the list as well.
 */
#include "ucload/tests/service_model.h"

#include <cstring>

#include "platform/bios_update.h"
#include "platform/cpuid.h"
#include "platform/ports.h"

ServiceModel service;

std::vector<uint16_t> ServiceModel::reads() const {
    std::vector<uint16_t> slots_read;
    for (const auto& [function, slot] : calls)
        if (function == kBiosUpdateRead)
            slots_read.push_back(slot);
    return slots_read;
}

void bios_int15_d042(Int15D042Regs* regs) {
    service.calls.emplace_back(regs->bl, regs->si);
    regs->al = service.al;
    regs->si_out = regs->si;
    regs->carry = false;
    regs->ah = 0xD0; // a success must not depend on AH
    const bool slot_call = regs->bl != kBiosUpdatePresence;
    // Reads and writes fail only on fail_slot, the presence test on any. The default fail_function
    // of -1 equals no 8-bit sub-function, so nothing fails.
    if (regs->bl == service.fail_function && (!slot_call || regs->si == service.fail_slot)) {
        regs->carry = true;
        regs->ah = service.fail_code;
        return;
    }
    switch (regs->bl) {
    case kBiosUpdatePresence:
        regs->si_out = static_cast<uint16_t>(service.slots.size());
        break;
    case kBiosUpdateRead:
        std::memcpy(regs->record, service.slots.at(regs->si).data(), kRecordBytes);
        break;
    case kBiosUpdateWrite:
        service.written.emplace_back(
            regs->si, std::string(reinterpret_cast<char*>(regs->record), kRecordBytes));
        // A write outside the slots is recorded but stored nowhere.
        if (regs->si < service.slots.size())
            service.slots[regs->si] = service.written.back().second;
        break;
    }
}

uint32_t cpuid_leaf1_eax() {
    return service.cpu;
}

void port_out8(uint16_t port, uint8_t value) {
    if (port == 0x80)
        service.port80.push_back(value);
}
