// Host binding of platform/bios_update.h: a BIOS whose update storage is the
// machine directory's nvram.bin.
//
// nvram.bin holds k = size / 2048 slots of 2048 bytes (bytes behind the last
// whole slot are kept as they are). The service answers:
//   00h presence  SI = k
//   01h write     the checks of update_record_check.h (95h, 96h, 94h, 98h,
//                 93h for a slot index >= k), then the slot is replaced by
//                 writing the whole storage to a temporary file in the machine
//                 directory and renaming it over nvram.bin, so a failed write
//                 (91h) leaves the old storage intact
//   03h read      the slot's record into the buffer; 92h for an index >= k
//   other         86h, not implemented
// Without a machine directory or without nvram.bin every call answers 86h.
// Like the BIOSes the loader was written for, the service sets only CF and AH:
// AL stays 42h from AX = D042h, and SI is returned as given except after the
// presence test.
#include "platform/bios_update.h"
#include "platform/cpuid.h"
#include "platform/host/machine.h"
#include "platform/host/replace_contents.h"
#include "platform/host/update_record_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum : uint8_t {
    kNotImplemented = 0x86,
    kCannotWrite = 0x91,
    kCannotRead = 0x92,
};

void answer(Int15D042Regs* regs, uint8_t status) {
    regs->carry = status != 0;
    regs->ah = status;
}

// Replaces nvram.bin by `size` bytes in one step.
bool store_nvram(const unsigned char* data, size_t size) {
    char path[4096];
    return machine_path("nvram.bin", path, sizeof path) && replace_file_contents(path, data, size);
}

uint8_t serve(Int15D042Regs* regs, unsigned char* nvram, size_t size) {
    const size_t slots = size / kRecordBytes;
    switch (regs->bl) {
    case kBiosUpdatePresence:
        regs->si_out = static_cast<uint16_t>(slots > 0xFFFF ? 0xFFFF : slots);
        return 0;
    case kBiosUpdateRead:
        if (!regs->record || regs->si >= slots)
            return kCannotRead;
        std::memcpy(regs->record, nvram + regs->si * size_t{kRecordBytes}, kRecordBytes);
        return 0;
    case kBiosUpdateWrite: {
        if (!regs->record)
            return kCannotWrite;
        UpdateCheck check = check_update_write(
            regs->record, cpuid_leaf1_eax() & kProcessorSignatureBits, nvram, slots, regs->si);
        if (check != UpdateCheck::ok)
            return static_cast<uint8_t>(check);
        std::memcpy(nvram + regs->si * size_t{kRecordBytes}, regs->record, kRecordBytes);
        return store_nvram(nvram, size) ? 0 : kCannotWrite;
    }
    default:
        return kNotImplemented;
    }
}

} // namespace

void bios_int15_d042(Int15D042Regs* regs) {
    regs->al = 0x42;
    regs->si_out = regs->si;
    unsigned char* nvram = nullptr;
    size_t size = 0;
    if (!machine_read_all("nvram.bin", &nvram, &size)) {
        answer(regs, kNotImplemented);
        return;
    }
    answer(regs, serve(regs, nvram, size));
    std::free(nvram);
}
