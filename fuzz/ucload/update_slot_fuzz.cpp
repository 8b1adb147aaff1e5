// The update file and the slot search against the service model: a machine
// of fuzzed processor signature and update storage (0 to 4 slots) and a fuzzed
// update file, loaded by load_update (or shown by read_file_level) with the
// service answering through the same record checks as the host's service
// (update_record_check.h). Records are given valid checksums on request, so
// that the search meets writes the service accepts.
// Properties: a file shorter than one record writes nothing; otherwise the
// record goes to the slot that holds this processor's update (the highest
// such), else to the lowest empty slot, else to slot 0; the storage changes
// only there, and only when the checks allow it.
#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/check.h"
#include "fuzz/support/exit_trap.h"
#include "platform/bios_update.h"
#include "platform/cpuid.h"
#include "platform/update_record_check.h"
#include "platform/ports.h"
#include "ucload/update_file.h"

namespace {

constexpr uint32_t kEmpty = 0xFFFFFFFFu;

struct Service {
    bool present = true;
    uint32_t cpu = 0;
    std::vector<uint8_t> nvram; // slots back to back
    std::vector<int> writes;    // slots the loader asked to write
} g_service;

void put32(uint8_t* record, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        record[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A record: fuzzed bytes, a chosen signature and revision, header fields and
// checksum valid when asked.
std::vector<uint8_t> make_record(FuzzedDataProvider* in, uint32_t cpu) {
    std::vector<uint8_t> r = in->ConsumeBytes<uint8_t>(in->ConsumeIntegralInRange<size_t>(0, 64));
    r.resize(kRecordBytes, 0);
    const uint8_t kind = in->ConsumeIntegral<uint8_t>();
    const uint32_t signatures[] = {cpu, kEmpty, cpu & 0xFFFFu, in->ConsumeIntegral<uint32_t>()};
    put32(r.data(), kRecordSignature, signatures[kind % 4]);
    put32(r.data(), kRecordRevision, in->ConsumeIntegralInRange<uint32_t>(0, 0x40));
    if (kind & 4) {
        put32(r.data(), kRecordHeaderVersion, 1);
        put32(r.data(), kRecordLoaderRevision, 1);
        put32(r.data(), kRecordChecksum, 0);
        uint32_t sum = 0;
        for (size_t at = 0; at < kRecordBytes; at += 4)
            sum += record_field(r.data(), static_cast<uint16_t>(at));
        put32(r.data(), kRecordChecksum, 0u - sum);
    }
    return r;
}

size_t slot_count() {
    return g_service.nvram.size() / kRecordBytes;
}

} // namespace

// The service model.
void bios_int15_d042(Int15D042Regs* regs) {
    regs->al = 0x42;
    regs->si_out = regs->si;
    uint8_t status = 0;
    if (!g_service.present) {
        status = 0x86;
    } else if (regs->bl == kBiosUpdatePresence) {
        regs->si_out = static_cast<uint16_t>(slot_count());
    } else if (regs->bl == kBiosUpdateRead) {
        fuzz_check(regs->record != nullptr, "a slot is read into a buffer");
        if (regs->si >= slot_count())
            status = 0x92;
        else
            std::memcpy(regs->record, &g_service.nvram[regs->si * size_t{kRecordBytes}],
                        kRecordBytes);
    } else if (regs->bl == kBiosUpdateWrite) {
        fuzz_check(regs->record != nullptr, "a slot is written from a buffer");
        g_service.writes.push_back(regs->si);
        status = static_cast<uint8_t>(check_update_write(
            regs->record, g_service.cpu, g_service.nvram.data(), slot_count(), regs->si));
        if (status == 0)
            std::memcpy(&g_service.nvram[regs->si * size_t{kRecordBytes}], regs->record,
                        kRecordBytes);
    } else {
        status = 0x86;
    }
    regs->carry = status != 0;
    regs->ah = status;
}

uint32_t cpuid_leaf1_eax() {
    return g_service.cpu;
}

void port_out8(uint16_t, uint8_t) {}

// The loader keeps its update file open until the program ends; here the
// run ends instead, so the files it opened are closed after it (fopen and
// fclose are wrapped to know them).
extern "C" FILE* __real_fopen(const char* name, const char* mode);
extern "C" int __real_fclose(FILE* file);
namespace {
std::vector<FILE*> g_open;
} // namespace
extern "C" FILE* __wrap_fopen(const char* name, const char* mode) {
    FILE* file = __real_fopen(name, mode);
    if (file && exit_trap_active())
        g_open.push_back(file);
    return file;
}
extern "C" int __wrap_fclose(FILE* file) {
    g_open.erase(std::remove(g_open.begin(), g_open.end(), file), g_open.end());
    return __real_fclose(file);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static char path[] = "/tmp/fwkit-fuzz-update-XXXXXX";
    static const int fd = mkstemp(path);
    static const int removed = std::atexit([] { unlink(path); });
    (void)removed;
    if (fd < 0)
        return 0;
    FuzzedDataProvider in(data, size);
    g_service = Service{};
    g_service.present = in.ConsumeIntegral<uint8_t>() != 0xFF;
    // Signatures as processors report them: the reserved bits 14-15 and
    // 28-31 are 0; often one of the P6 era, sometimes a wider one.
    const uint32_t p6[] = {0x0633, 0x0652, 0x0683, 0x0686};
    const uint8_t which = in.ConsumeIntegral<uint8_t>();
    g_service.cpu = which < 192 ? p6[which % 4] : in.ConsumeIntegral<uint32_t>() & 0x0FFF3FFFu;
    const size_t slots = in.ConsumeIntegralInRange<size_t>(0, 4);
    for (size_t i = 0; i < slots; ++i) {
        const std::vector<uint8_t> r = make_record(&in, g_service.cpu);
        g_service.nvram.insert(g_service.nvram.end(), r.begin(), r.end());
    }
    const bool show_level = in.ConsumeIntegral<uint8_t>() < 32;
    std::vector<uint8_t> file = make_record(&in, g_service.cpu);
    if (in.ConsumeIntegral<uint8_t>() < 16)
        file.resize(in.ConsumeIntegralInRange<size_t>(0, kRecordBytes - 1));
    if (ftruncate(fd, 0) != 0 ||
        pwrite(fd, file.data(), file.size(), 0) != static_cast<ssize_t>(file.size()))
        return 0;

    const std::vector<uint8_t> before = g_service.nvram;
    uint16_t status = 0;
    const TrappedRun run = run_trapped([&] {
        if (show_level) {
            char level[3];
            read_file_level(level, path);
            fuzz_check(file.size() == kRecordBytes, "a level is shown only for a whole record");
            char want[3];
            std::snprintf(want, sizeof want, "%02X", file[kRecordRevision]);
            fuzz_check(std::strcmp(level, want) == 0, "the level is the revision's low byte");
        } else {
            status = load_update(path);
        }
    });
    while (!g_open.empty())
        fclose(g_open.back());
    if (show_level) {
        fuzz_check(run.exited == (file.size() < kRecordBytes),
                   "a short file ends the level display");
        fuzz_check(g_service.writes.empty(), "showing the level writes nothing");
        return 0;
    }
    fuzz_check(!run.exited, "loading a readable file returns its status");
    if (file.size() < kRecordBytes || !g_service.present) {
        fuzz_check(g_service.writes.empty() && g_service.nvram == before, "nothing is written");
        fuzz_check(status == (file.size() < kRecordBytes ? 0xE600 : 0x8600),
                   "the status tells why");
        return 0;
    }
    // The slot the loader must choose.
    int want = -1;
    for (size_t n = slot_count(); n-- > 0 && want < 0;)
        if (record_field(&before[n * kRecordBytes], kRecordSignature) == g_service.cpu)
            want = static_cast<int>(n);
    for (size_t n = 0; n < slot_count() && want < 0; ++n)
        if (record_field(&before[n * kRecordBytes], kRecordSignature) == kEmpty)
            want = static_cast<int>(n);
    if (want < 0)
        want = 0;
    fuzz_check(g_service.writes.size() == 1 && g_service.writes[0] == want,
               "the record goes to this processor's slot, else the lowest empty one, else slot 0");
    for (size_t n = 0; n < slot_count(); ++n)
        if (static_cast<int>(n) != want || (status >> 8) != 0)
            fuzz_check(std::memcmp(&before[n * kRecordBytes], &g_service.nvram[n * kRecordBytes],
                                   kRecordBytes) == 0,
                       "no other slot changes, and a refused write changes none");
    return 0;
}
