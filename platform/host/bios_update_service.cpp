// SPDX-License-Identifier: MIT
// Host binding of platform/bios_update.h: a BIOS whose update storage is the
// machine directory's nvram.bin (or the target of that name, where it is a
// link).
//
// nvram.bin holds k = size / 2048 slots of 2048 bytes (bytes behind the last
// whole slot are kept as they are), at most kNvramMaxSlots. The service answers:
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
// unreadable, more than kNvramMaxSlots slots), with one line on standard error
// that names the file, the rule and the system's reason.
//
// The storage is read and locked at the first call and stays locked until the
// program ends, so loaders that run in parallel on one machine take turns at
// the whole search-and-write and none writes over another's result.
//
// Like the BIOSes the loader was written for, the service sets only CF, and
// AH on failure: AX stays D042h on success (AL 42h always), and SI is
// returned as given except after the presence test.
//
// In-process tests start it over, inject a failing NVRAM and read back the
// calls through bios_update_model.h.
#include "platform/bios_update.h"
#include "platform/cpuid.h"
#include "platform/host/bios_update_model.h"
#include "platform/host/host_warning.h"
#include "platform/host/locked_file.h"
#include "platform/host/machine.h"
#include "platform/update_record_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Storage {
    bool tried = false; // the first call has looked for nvram.bin
    std::string path;
    LockedFile file;
    // The whole of nvram.bin, as it is on disk: memory that the read fills,
    // never cleared first (a vector would write every byte twice).
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
};

Storage storage;

// What tests configure and watch (bios_update_model.h).
struct Watch {
    bool faulty = false;
    BiosUpdateFault fault = {};
    std::vector<BiosUpdateCall> calls;
};

Watch watch;

bool fault_hits(const Int15D042Regs* regs) {
    return watch.faulty && regs->bl == watch.fault.function &&
           (regs->bl == kBiosUpdatePresence || regs->si == watch.fault.slot);
}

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
    if (!machine_path(MachineFile::nvram, path, sizeof path))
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
    uint64_t size = 0;
    if (!storage.file.size(&size, &problem)) {
        warn(problem.wrong, problem.error);
        storage.file.close();
        return false;
    }
    if (size / kRecordBytes > kNvramMaxSlots) {
        char wrong[96];
        std::snprintf(wrong, sizeof wrong, "holds %llu bytes, more than %llu slots of 2048 bytes",
                      static_cast<unsigned long long>(size),
                      static_cast<unsigned long long>(kNvramMaxSlots));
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
    storage.bytes.reset(new uint8_t[size]);
    storage.size = size;
    if (!storage.file.read(storage.bytes.get(), size, &problem)) {
        warn(problem.wrong, problem.error);
        storage.file.close();
        return false;
    }
    return true;
}

// CF and, on failure, AH: on success AX stays D042h as the caller loaded it.
void answer(Int15D042Regs* regs, UpdateStatus status) {
    regs->carry = status != UpdateStatus::ok;
    regs->ah = regs->carry ? static_cast<uint8_t>(status) : uint8_t{0xD0};
}

UpdateStatus serve(Int15D042Regs* regs) {
    uint8_t* const nvram = storage.bytes.get();
    const size_t slots = storage.size / kRecordBytes;
    switch (regs->bl) {
    case kBiosUpdatePresence:
        regs->si_out = static_cast<uint16_t>(slots);
        return UpdateStatus::ok;
    case kBiosUpdateRead:
        if (!regs->record || regs->si >= slots)
            return UpdateStatus::cannot_read_nvram;
        std::memcpy(regs->record, nvram + regs->si * size_t{kRecordBytes}, kRecordBytes);
        return UpdateStatus::ok;
    case kBiosUpdateWrite: {
        if (!regs->record)
            return UpdateStatus::cannot_write_nvram;
        const UpdateStatus check = check_update_write(
            regs->record, cpuid_leaf1_eax() & kProcessorSignatureBits, nvram, slots, regs->si);
        if (check != UpdateStatus::ok)
            return check;
        // The slot's old bytes come back when the file keeps its old contents.
        uint8_t* slot = nvram + regs->si * size_t{kRecordBytes};
        uint8_t old[kRecordBytes];
        std::memcpy(old, slot, kRecordBytes);
        std::memcpy(slot, regs->record, kRecordBytes);
        FileProblem problem;
        if (!storage.file.replace(nvram, storage.size, &problem)) {
            std::memcpy(slot, old, kRecordBytes);
            warn(problem.wrong, problem.error);
            return UpdateStatus::cannot_write_nvram;
        }
        return UpdateStatus::ok;
    }
    default:
        return UpdateStatus::not_implemented;
    }
}

} // namespace

void bios_int15_d042(Int15D042Regs* regs) {
    watch.calls.push_back(BiosUpdateCall{regs->bl, regs->si});
    regs->al = 0x42;
    regs->si_out = regs->si;
    if (fault_hits(regs))
        answer(regs, watch.fault.status);
    else
        answer(regs, load_storage() ? serve(regs) : UpdateStatus::not_implemented);
}

void restart_bios_update_model(const BiosUpdateFault* fault) {
    storage.file.close();
    storage.tried = false;
    storage.path.clear();
    storage.bytes.reset();
    storage.size = 0;
    watch.faulty = fault != nullptr;
    watch.fault = fault ? *fault : BiosUpdateFault{};
    watch.calls.clear();
}

const std::vector<BiosUpdateCall>& bios_update_calls() {
    return watch.calls;
}
