// Host binding of platform/bios_update.h: a BIOS whose update storage is the
// machine directory's nvram.bin (or the target of that name, where it is a
// link).
//
// nvram.bin holds k = size / 2048 slots of 2048 bytes (bytes behind the last
// whole slot are kept as they are), at most kMaxSlots. The service answers:
//   00h presence  SI = k
//   01h write     the checks of update_record_check.h (95h, 96h, 94h, 98h,
//                 93h for a slot index >= k), then the slot is replaced by
//                 replacing the whole storage in one step
//                 (platform/host/locked_file.h), so a failed write (91h)
//                 leaves the old storage intact
//   03h read      the slot's record into the buffer; 92h for an index >= k
//   other         86h, not implemented
// Without a machine directory or without nvram.bin every call answers 86h;
// so does every call when nvram.bin cannot be used (not a regular file,
// unreadable, more than kMaxSlots slots), with one line on standard error
// that names the file, the rule and the system's reason.
//
// The storage is read and locked at the first call and stays locked until the
// program ends, so loaders that run in parallel on one machine take turns at
// the whole search-and-write and none writes over another's result.
//
// Like the BIOSes the loader was written for, the service sets only CF and AH:
// AL stays 42h from AX = D042h, and SI is returned as given except after the
// presence test.
#include "platform/bios_update.h"
#include "platform/cpuid.h"
#include "platform/host/host_warning.h"
#include "platform/host/locked_file.h"
#include "platform/host/machine.h"
#include "platform/update_record_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum : uint8_t {
    kNotImplemented = 0x86,
    kCannotWrite = 0x91,
    kCannotRead = 0x92,
};

// The loader takes slot numbers 0000h to FEFFh (FF00h and above stand for
// "no slot" and the service's failures), so a storage holds at most FF00h
// slots.
constexpr uint64_t kMaxSlots = 0xFF00;

struct Storage {
    bool tried = false; // the first call has looked for nvram.bin
    std::string path;
    LockedFile file;
    std::vector<uint8_t> bytes; // the whole of nvram.bin, as it is on disk
};

Storage storage;

void warn(const char* wrong, int error) {
    host_warning(storage.path.c_str(), wrong, error);
}

// Finds, locks and reads nvram.bin at the first call; false when the service
// is absent.
bool load_storage() {
    if (storage.tried)
        return storage.file.is_open();
    storage.tried = true;
    char path[4096];
    if (!machine_path("nvram.bin", path, sizeof path))
        return false;
    storage.path = path;
    // No such name at all: a BIOS without the service, nothing to say.
    struct stat st;
    if (lstat(path, &st) != 0 && errno == ENOENT)
        return false;
    FileProblem problem;
    if (!storage.file.open(path, &problem)) {
        warn(problem.wrong, problem.error);
        return false;
    }
    const uint64_t size = storage.file.size();
    if (size / kRecordBytes > kMaxSlots) {
        char wrong[96];
        std::snprintf(wrong, sizeof wrong, "holds %llu bytes, more than %llu slots of 2048 bytes",
                      static_cast<unsigned long long>(size),
                      static_cast<unsigned long long>(kMaxSlots));
        warn(wrong, 0);
        storage.file.close();
        return false;
    }
    if (size % kRecordBytes != 0) {
        char wrong[96], instead[64];
        std::snprintf(wrong, sizeof wrong,
                      "holds %llu bytes, not a whole number of 2048-byte slots",
                      static_cast<unsigned long long>(size));
        std::snprintf(instead, sizeof instead, "the last %llu bytes are kept as they are",
                      static_cast<unsigned long long>(size % kRecordBytes));
        host_warning(path, wrong, 0, instead);
    }
    storage.bytes.resize(size);
    if (!storage.file.read(storage.bytes.data(), size, &problem)) {
        warn(problem.wrong, problem.error);
        storage.file.close();
        return false;
    }
    return true;
}

void answer(Int15D042Regs* regs, uint8_t status) {
    regs->carry = status != 0;
    regs->ah = status;
}

uint8_t serve(Int15D042Regs* regs) {
    std::vector<uint8_t>& nvram = storage.bytes;
    const size_t slots = nvram.size() / kRecordBytes;
    switch (regs->bl) {
    case kBiosUpdatePresence:
        regs->si_out = static_cast<uint16_t>(slots);
        return 0;
    case kBiosUpdateRead:
        if (!regs->record || regs->si >= slots)
            return kCannotRead;
        std::memcpy(regs->record, nvram.data() + regs->si * size_t{kRecordBytes}, kRecordBytes);
        return 0;
    case kBiosUpdateWrite: {
        if (!regs->record)
            return kCannotWrite;
        UpdateCheck check =
            check_update_write(regs->record, cpuid_leaf1_eax() & kProcessorSignatureBits,
                               nvram.data(), slots, regs->si);
        if (check != UpdateCheck::ok)
            return static_cast<uint8_t>(check);
        std::vector<uint8_t> next = nvram;
        std::memcpy(next.data() + regs->si * size_t{kRecordBytes}, regs->record, kRecordBytes);
        FileProblem problem;
        if (!storage.file.replace(next.data(), next.size(), &problem)) {
            warn(problem.wrong, problem.error);
            return kCannotWrite;
        }
        nvram.swap(next);
        return 0;
    }
    default:
        return kNotImplemented;
    }
}

} // namespace

void bios_int15_d042(Int15D042Regs* regs) {
    regs->al = 0x42;
    regs->si_out = regs->si;
    answer(regs, load_storage() ? serve(regs) : uint8_t{kNotImplemented});
}
