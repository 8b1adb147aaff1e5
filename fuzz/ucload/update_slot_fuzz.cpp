// SPDX-License-Identifier: MIT
// The update file and the slot search against the host's BIOS update
// service: a machine directory whose nvram.bin is a fuzzed update storage
// (0 to 4 slots, or none), a fuzzed processor signature and a fuzzed update
// file, loaded by load_update (or shown by read_file_level). Records are
// given valid checksums on request, so that the search meets writes the
// service accepts.
// Properties: a file shorter than one record writes nothing; otherwise the
// record goes to the slot that holds this processor's update (the highest
// such), else to the lowest empty slot, else to slot 0; the storage changes
// only there, and only when the service's checks allow it.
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
#include "fuzz/support/private_files.h"
#include "platform/bios_update.h"
#include "platform/cpuid.h"
#include "platform/host/bios_update_model.h"
#include "platform/ports.h"
#include "ucload/update_file.h"

extern "C" FILE* __real_fopen(const char* name, const char* mode);

namespace {

constexpr uint32_t kEmpty = kEmptySlotSignature;

std::string g_dir;  // the machine directory
uint32_t g_cpu = 0; // the processor signature of this input
size_t g_slots = 0; // in nvram.bin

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

// Writes `bytes` as the file at `path`, or removes it (`there` false).
bool store(const std::string& path, bool there, const std::string& bytes) {
    unlink(path.c_str());
    if (!there)
        return true;
    FILE* f = __real_fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> read_nvram() {
    std::string bytes;
    read_whole_file(g_dir + "/nvram.bin", &bytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

// The processor: the host's binding reads the machine's cpuid file once a
// process, so each input's signature is answered here.
uint32_t cpuid_leaf1_eax() {
    return g_cpu;
}

// The diagnostic port: the port model's ports.log would grow without end.
void port_out8(uint16_t, uint8_t) {}

// The loader keeps its update file open until the program ends; here the
// run ends instead, so the files it opened are closed after it (fopen and
// fclose are wrapped to know them).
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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = make_private_dir("fwkit-fuzz-update");
    setenv("FWKIT_MACHINE", g_dir.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool present = in.ConsumeIntegral<uint8_t>() != 0xFF;
    // Signatures as processors report them: the reserved bits 14-15 and
    // 28-31 are 0; often one of the P6 era, sometimes a wider one.
    const uint32_t p6[] = {0x0633, 0x0652, 0x0683, 0x0686};
    const uint8_t which = in.ConsumeIntegral<uint8_t>();
    g_cpu = which < 192 ? p6[which % 4] : in.ConsumeIntegral<uint32_t>() & 0x0FFF3FFFu;
    g_slots = in.ConsumeIntegralInRange<size_t>(0, 4);
    std::string nvram;
    for (size_t i = 0; i < g_slots; ++i) {
        const std::vector<uint8_t> r = make_record(&in, g_cpu);
        nvram.append(r.begin(), r.end());
    }
    const bool show_level = in.ConsumeIntegral<uint8_t>() < 32;
    std::vector<uint8_t> file = make_record(&in, g_cpu);
    if (in.ConsumeIntegral<uint8_t>() < 16)
        file.resize(in.ConsumeIntegralInRange<size_t>(0, kRecordBytes - 1));
    const std::string path = g_dir + "/ZOK.BIN";
    if (!store(g_dir + "/nvram.bin", present, nvram) ||
        !store(path, true, std::string(file.begin(), file.end())))
        return 0;
    restart_bios_update_model();

    const std::vector<uint8_t> before = read_nvram();
    static UpdateRecords records;
    StatusValue status = {UpdateStatus::ok, 0};
    UpdateStatus shown = UpdateStatus::ok;
    const TrappedRun run = run_trapped([&] {
        if (show_level) {
            char level[3];
            shown = read_file_level(level, path.c_str(), &records);
            if (shown != UpdateStatus::ok)
                return;
            fuzz_check(file.size() == kRecordBytes, "a level is shown only for a whole record");
            char want[3];
            std::snprintf(want, sizeof want, "%02X", file[kRecordRevision]);
            fuzz_check(std::strcmp(level, want) == 0, "the level is the revision's low byte");
        } else {
            status = load_update(path.c_str(), &records);
        }
    });
    while (!g_open.empty())
        fclose(g_open.back());
    std::vector<int> writes;
    for (const BiosUpdateCall& call : bios_update_calls())
        if (call.function == kBiosUpdateWrite)
            writes.push_back(call.slot);
    const std::vector<uint8_t> after = read_nvram();
    fuzz_check(!run.exited, "a readable file is loaded or shown without ending the program");
    if (show_level) {
        fuzz_check((shown == LoaderStatus::reported) == (file.size() < kRecordBytes),
                   "a short file is reported instead of a level");
        fuzz_check(bios_update_calls().empty() && after == before,
                   "showing the level asks nothing of the service");
        return 0;
    }
    if (file.size() < kRecordBytes || !present) {
        fuzz_check(writes.empty() && after == before, "nothing is written");
        fuzz_check(status.code == (file.size() < kRecordBytes ? LoaderStatus::undefined_file_error
                                                              : UpdateStatus::not_implemented),
                   "the status tells why");
        return 0;
    }
    // The slot the loader must choose.
    int want = -1;
    for (size_t n = g_slots; n-- > 0 && want < 0;)
        if (record_field(&before[n * kRecordBytes], kRecordSignature) == g_cpu)
            want = static_cast<int>(n);
    for (size_t n = 0; n < g_slots && want < 0; ++n)
        if (record_field(&before[n * kRecordBytes], kRecordSignature) == kEmpty)
            want = static_cast<int>(n);
    if (want < 0)
        want = 0;
    fuzz_check(writes.size() == 1 && writes[0] == want,
               "the record goes to this processor's slot, else the lowest empty one, else slot 0");
    fuzz_check(after.size() == before.size(), "the storage keeps its size");
    for (size_t n = 0; n < g_slots; ++n)
        if (static_cast<int>(n) != want || status.code != UpdateStatus::ok)
            fuzz_check(
                std::memcmp(&before[n * kRecordBytes], &after[n * kRecordBytes], kRecordBytes) == 0,
                "no other slot changes, and a refused write changes none");
    return 0;
}
