// SPDX-License-Identifier: MIT
// The host's readers of the machine directory's `cpuid` and `nvram.bin`.
// Both are read once a program run (the signature at the first ask, the
// update storage at the first service call, locked to the program's end), so
// each input is one run in a child process of its own (support/own_process.h)
// over fuzzed files in a private machine directory; the programs' own
// bindings read them.
// Properties: a `cpuid` file of at most 4096 bytes that holds one hexadecimal
// number of at most 32 bits (optional 0x, any leading zeros, blanks around
// it) gives that number, any other text of that size gives 0, and a longer
// file counts as absent (the host's own processor answers); the signature
// reads alike every time. The service shows size / 2048 slots, reads each
// slot's bytes as stored, refuses the slot behind the last, and a write
// changes only its own slot (bytes behind the last whole slot kept), or
// nothing when it is refused.
// (flash.bin, rom.bin and pci.cfg are covered through the flash search's
// model instead.)
#include <fuzzer/FuzzedDataProvider.h>

#include <cpuid.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/check.h"
#include "fuzz/support/own_process.h"
#include "fuzz/support/private_files.h"
#include "platform/bios_update.h"
#include "platform/cpuid.h"

namespace {

// The size rule of the machine's cpuid file.
constexpr size_t kCpuidFileLimit = 4096;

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
    read_whole_file(path_of(name), &bytes);
    return bytes;
}

// The value of one hexadecimal number of at most 32 bits with blanks around
// it, or false.
bool plain_hex(const std::string& text, uint32_t* value) {
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1])))
        --b;
    if (b - a > 2 && text[a] == '0' && (text[a + 1] == 'x' || text[a + 1] == 'X'))
        a += 2;
    const std::string digits = text.substr(a, b - a);
    if (digits.empty() || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    errno = 0;
    const unsigned long long number = std::strtoull(digits.c_str(), nullptr, 16);
    if (errno == ERANGE || number > 0xFFFFFFFFu)
        return false;
    *value = static_cast<uint32_t>(number);
    return true;
}

// What the signature is without a usable cpuid file.
uint32_t host_processor_signature() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) ? a : 0;
}

Int15D042Regs call(uint8_t function, uint8_t* record, uint16_t slot) {
    Int15D042Regs regs = {};
    regs.bl = function;
    regs.record = record;
    regs.si = slot;
    bios_int15_d042(&regs);
    return regs;
}

struct Machine {
    std::string cpuid_text;
    std::string nvram;
    size_t slots = 0;
    bool write = false;
    uint16_t write_slot = 0;
    std::vector<uint8_t> record;
};

Machine read_machine(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Machine m;
    m.cpuid_text = in.ConsumeRandomLengthString(40);
    m.slots = in.ConsumeIntegralInRange<size_t>(0, 3);
    const size_t tail = in.ConsumeIntegralInRange<size_t>(0, 3) == 0
                            ? in.ConsumeIntegralInRange<size_t>(1, 100)
                            : 0;
    m.write = in.ConsumeIntegralInRange<uint8_t>(0, 7) == 0;
    m.write_slot = in.ConsumeIntegralInRange<uint16_t>(0, 4);
    // Now and then line ends fill the text up to the size rule or just past it.
    if (in.ConsumeIntegralInRange<uint8_t>(0, 15) == 0)
        m.cpuid_text.resize(kCpuidFileLimit + in.ConsumeIntegralInRange<size_t>(0, 1), '\n');
    m.nvram = in.ConsumeBytesAsString(m.slots * kRecordBytes + tail);
    m.nvram.resize(m.slots * kRecordBytes + tail, '\xFF');
    m.record = in.ConsumeRemainingBytes<uint8_t>();
    m.record.resize(kRecordBytes, 0);
    return m;
}

// One program run's view of the machine.
void check_run(const Machine& m) {
    uint32_t want = 0;
    if (m.cpuid_text.size() > kCpuidFileLimit)
        want = host_processor_signature();
    else if (!plain_hex(m.cpuid_text, &want))
        want = 0;
    const uint32_t signature = cpuid_leaf1_eax();
    fuzz_check(signature == want, "the cpuid file's number is the signature, other text 0, "
                                  "a file over the size rule the host's own");
    fuzz_check(cpuid_leaf1_eax() == signature, "the signature is read alike every time");

    const Int15D042Regs presence = call(kBiosUpdatePresence, nullptr, 0);
    fuzz_check(!presence.carry && presence.si_out == m.slots,
               "the service shows size / 2048 slots");
    for (uint16_t n = 0; n <= m.slots; ++n) {
        std::vector<uint8_t> slot(kRecordBytes, 0);
        const Int15D042Regs read = call(kBiosUpdateRead, slot.data(), n);
        if (n == m.slots) {
            fuzz_check(read.carry &&
                           read.ah == static_cast<uint8_t>(UpdateStatus::cannot_read_nvram),
                       "the slot behind the last is refused");
            continue;
        }
        fuzz_check(!read.carry && std::memcmp(slot.data(), m.nvram.data() + n * kRecordBytes,
                                              kRecordBytes) == 0,
                   "a slot reads as stored");
    }
    if (!m.write)
        return;
    std::vector<uint8_t> record = m.record;
    const Int15D042Regs written = call(kBiosUpdateWrite, record.data(), m.write_slot);
    std::string expected = m.nvram;
    if (!written.carry)
        expected.replace(m.write_slot * size_t{kRecordBytes}, kRecordBytes,
                         reinterpret_cast<const char*>(m.record.data()), kRecordBytes);
    fuzz_check(written.carry || m.write_slot < m.slots, "a write lands in one of the slots");
    fuzz_check(load("nvram.bin") == expected, "a write changes its own slot only, or nothing");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    own_process_prepare();
    g_dir = make_private_dir("fwkit-fuzz-machine");
    setenv("FWKIT_MACHINE", g_dir.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Machine machine = read_machine(data, size);
    store("cpuid", machine.cpuid_text);
    store("nvram.bin", machine.nvram);
    run_in_own_process([&] { check_run(machine); });
    return 0;
}
