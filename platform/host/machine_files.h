// SPDX-License-Identifier: MIT
// The files of the machine directory, one row each: its name, the rule on
// its size, what it is to the programs, and what they do without it. The
// model (machine.cpp and the parts that read or write a file), its tests and
// the README's table of the machine model all follow these rows.
#ifndef FWKIT_PLATFORM_HOST_MACHINE_FILES_H
#define FWKIT_PLATFORM_HOST_MACHINE_FILES_H

#include <stddef.h>
#include <stdint.h>

#include "platform/update_record.h"

// The machine's files, in the order of kMachineFiles.
enum class MachineFile : uint8_t {
    flash,
    rom,
    cpuid,
    nvram,
    pci_cfg,
    ports_log,
    speaker_wav,
};

// The sizes each file may have.
constexpr uint64_t kFlashMinBytes = 0x10000;   // a power of two from here ...
constexpr uint64_t kFlashMaxBytes = 0x1000000; // ... to here
constexpr uint64_t kRomSmallBytes = 0x10000;   // rom.bin: one ...
constexpr uint64_t kRomLargeBytes = 0x20000;   // ... or the other
constexpr uint64_t kCpuidMaxBytes = 4096;
constexpr uint64_t kPciCfgMaxBytes = 32;
// At most FF00h slots, so that slot numbers FF00h and above, which callers of
// the update interface have used to mean "no slot" and failures, never name a
// slot.
constexpr uint64_t kNvramMaxSlots = 0xFF00;
constexpr uint64_t kNvramMaxBytes = kNvramMaxSlots * kRecordBytes;

enum class SizeRule : uint8_t {
    power_of_two, // a power of two from min_bytes to max_bytes
    either,       // min_bytes or max_bytes
    at_most,      // at most max_bytes
    none,         // written by the programs: any size
};

enum class FileUse : uint8_t {
    read,    // opened for reading through machine_open or machine_read_all
    locked,  // opened, locked and rewritten by its own part (the update service)
    written, // created or appended to by its own part
};

struct MachineFileRule {
    MachineFile file;
    const char* name;
    SizeRule size_rule;
    uint64_t min_bytes;
    uint64_t max_bytes;
    FileUse use;
    const char* sizes;     // the size rule, as messages and the README state it
    const char* otherwise; // what the program does without the file, where the
                           // model says it for the part ("" where the part does)
};

constexpr MachineFileRule kMachineFiles[] = {
    {MachineFile::flash, "flash.bin", SizeRule::power_of_two, kFlashMinBytes, kFlashMaxBytes,
     FileUse::read, "a power of two from 64 KB to 16 MB", "it is left unmapped"},
    {MachineFile::rom, "rom.bin", SizeRule::either, kRomSmallBytes, kRomLargeBytes, FileUse::read,
     "64 KB or 128 KB", "it is left unmapped"},
    {MachineFile::cpuid, "cpuid", SizeRule::at_most, 0, kCpuidMaxBytes, FileUse::read,
     "at most 4096 bytes", "the host's processor answers"},
    {MachineFile::nvram, "nvram.bin", SizeRule::at_most, 0, kNvramMaxBytes, FileUse::locked,
     "at most 65280 slots of 2048 bytes", ""},
    {MachineFile::pci_cfg, "pci.cfg", SizeRule::at_most, 0, kPciCfgMaxBytes, FileUse::read,
     "at most 32 bytes", "the bridge's registers start at 0"},
    {MachineFile::ports_log, "ports.log", SizeRule::none, 0, ~uint64_t{0}, FileUse::written, "",
     "the port log ends here"},
    {MachineFile::speaker_wav, "speaker.wav", SizeRule::none, 0, ~uint64_t{0}, FileUse::written, "",
     ""},
};

constexpr size_t kMachineFileCount = sizeof kMachineFiles / sizeof kMachineFiles[0];

constexpr bool rows_in_enum_order() {
    for (size_t i = 0; i < kMachineFileCount; ++i)
        if (static_cast<size_t>(kMachineFiles[i].file) != i)
            return false;
    return true;
}
static_assert(rows_in_enum_order(), "kMachineFiles: one row per MachineFile, in its order");

constexpr const MachineFileRule& machine_file_rule(MachineFile file) {
    return kMachineFiles[static_cast<size_t>(file)];
}

constexpr const char* machine_file_name(MachineFile file) {
    return machine_file_rule(file).name;
}

// Whether a file of `bytes` bytes meets its rule.
constexpr bool machine_file_size_fits(const MachineFileRule& rule, uint64_t bytes) {
    switch (rule.size_rule) {
    case SizeRule::power_of_two:
        return bytes >= rule.min_bytes && bytes <= rule.max_bytes && (bytes & (bytes - 1)) == 0;
    case SizeRule::either:
        return bytes == rule.min_bytes || bytes == rule.max_bytes;
    case SizeRule::at_most:
        return bytes <= rule.max_bytes;
    case SizeRule::none:
        break;
    }
    return true;
}

// The longest file name, its terminating zero included.
constexpr size_t longest_machine_file_name() {
    size_t longest = 0;
    for (const MachineFileRule& rule : kMachineFiles) {
        size_t n = 1;
        for (const char* c = rule.name; *c; ++c)
            ++n;
        if (n > longest)
            longest = n;
    }
    return longest;
}

#endif
