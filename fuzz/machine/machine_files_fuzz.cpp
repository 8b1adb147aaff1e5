// The host's readers of machine files that are read afresh at every use: the
// processor signature file (`cpuid`) and the update storage (`nvram.bin`)
// behind the BIOS update service. Fuzzed files in a private machine
// directory; the programs' own bindings read them.
// Properties: a `cpuid` file that holds one hexadecimal number of up to 8
// digits (optional 0x, blanks around it) gives that number; the service shows
// size / 2048 slots, reads each slot's bytes as stored, refuses the slot
// behind the last, and a write changes only its own slot (bytes behind the
// last whole slot kept), or nothing when it is refused.
// (flash.bin, rom.bin and pci.cfg are read once per process, so a single
// process cannot show them more than one input.)
#include <fuzzer/FuzzedDataProvider.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/check.h"
#include "platform/bios_update.h"
#include "platform/cpuid.h"
#include "platform/host/bios_update_model.h"

namespace {

std::string g_dir;

std::string path_of(const char* name) {
    return g_dir + "/" + name;
}

void store(const char* name, const std::string& bytes) {
    FILE* f = std::fopen(path_of(name).c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string load(const char* name) {
    std::string bytes;
    if (FILE* f = std::fopen(path_of(name).c_str(), "rb")) {
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            bytes.append(chunk, got);
        std::fclose(f);
    }
    return bytes;
}

// The value of a plain hexadecimal number of 1 to 8 digits, or false.
bool plain_hex(const std::string& text, uint32_t* value) {
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1])))
        --b;
    if (b - a > 2 && text[a] == '0' && (text[a + 1] == 'x' || text[a + 1] == 'X'))
        a += 2;
    if (a == b || b - a > 8)
        return false;
    *value = 0;
    for (size_t i = a; i < b; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
        *value = *value * 16 + static_cast<uint32_t>(std::stoi(text.substr(i, 1), nullptr, 16));
    }
    return true;
}

Int15D042Regs call(uint8_t function, uint8_t* record, uint16_t slot) {
    Int15D042Regs regs = {};
    regs.bl = function;
    regs.record = record;
    regs.si = slot;
    bios_int15_d042(&regs);
    return regs;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/fwkit-fuzz-machine-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    g_dir = pattern;
    setenv("FWKIT_MACHINE", pattern, 1);
    std::atexit([] {
        for (const char* name : {"cpuid", "nvram.bin"})
            unlink(path_of(name).c_str());
        rmdir(g_dir.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string cpuid_text = in.ConsumeRandomLengthString(40);
    const size_t slots = in.ConsumeIntegralInRange<size_t>(0, 3);
    const size_t tail = in.ConsumeIntegralInRange<size_t>(0, 3) == 0
                            ? in.ConsumeIntegralInRange<size_t>(1, 100)
                            : 0;
    const bool write = in.ConsumeIntegralInRange<uint8_t>(0, 7) == 0;
    const uint16_t write_slot = in.ConsumeIntegralInRange<uint16_t>(0, 4);
    std::string nvram = in.ConsumeBytesAsString(slots * kRecordBytes + tail);
    nvram.resize(slots * kRecordBytes + tail, '\xFF');
    std::vector<uint8_t> record = in.ConsumeRemainingBytes<uint8_t>();
    record.resize(kRecordBytes, 0);
    store("cpuid", cpuid_text);
    store("nvram.bin", nvram);
    restart_bios_update_model(); // the service reads its storage at its first call

    uint32_t want = 0;
    const uint32_t signature = cpuid_leaf1_eax();
    if (plain_hex(cpuid_text, &want))
        fuzz_check(signature == want, "a cpuid file's hexadecimal number is the signature");
    fuzz_check(cpuid_leaf1_eax() == signature, "the signature is read alike every time");

    const Int15D042Regs presence = call(kBiosUpdatePresence, nullptr, 0);
    fuzz_check(!presence.carry && presence.si_out == slots, "the service shows size / 2048 slots");
    for (uint16_t n = 0; n <= slots; ++n) {
        std::vector<uint8_t> slot(kRecordBytes, 0);
        const Int15D042Regs read = call(kBiosUpdateRead, slot.data(), n);
        if (n == slots) {
            fuzz_check(read.carry &&
                           read.ah == static_cast<uint8_t>(UpdateStatus::cannot_read_nvram),
                       "the slot behind the last is refused");
            continue;
        }
        fuzz_check(!read.carry &&
                       std::memcmp(slot.data(), nvram.data() + n * kRecordBytes, kRecordBytes) == 0,
                   "a slot reads as stored");
    }
    if (!write)
        return 0;
    const Int15D042Regs written = call(kBiosUpdateWrite, record.data(), write_slot);
    std::string expected = nvram;
    if (!written.carry)
        expected.replace(write_slot * size_t{kRecordBytes}, kRecordBytes,
                         reinterpret_cast<const char*>(record.data()), kRecordBytes);
    fuzz_check(written.carry || write_slot < slots, "a write lands in one of the slots");
    fuzz_check(load("nvram.bin") == expected, "a write changes its own slot only, or nothing");
    return 0;
}
