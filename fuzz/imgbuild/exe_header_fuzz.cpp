// SPDX-License-Identifier: MIT
// The EXE header and the load-size rule: INPUT EXE of a fuzzed file into a
// 64 KB window at a fuzzed address, against the rule as documented:
//   MZ signature, no relocation items, the load module starts at
//   HeaderSize * 16 and holds (NumPages - 1) * 512 + (LastPageSize or 512)
//   - HeaderSize * 16 bytes, which must fit the window from the address on
//   and be present in the file.
// Input: two bytes of load address (little-endian, from 16 bytes below the
// window on), then the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/imgbuild/image_buffer_model.h"
#include "fuzz/imgbuild/imgbuild_run.h"
#include "fuzz/support/check.h"

namespace {

constexpr int32_t kOrigin = 0x10000, kWindow = 0x10000;

uint16_t le16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1])
                                                                   << 8);
}

// The documented outcome: false for a fatal error, else the load module's
// size and start.
bool expected_load(const std::string& file, int32_t address, int32_t* size, int32_t* start) {
    if (file.size() < 10 || le16(file, 0) != 0x5A4D || le16(file, 6) != 0)
        return false;
    const int32_t last = le16(file, 2) ? le16(file, 2) : 512;
    *start = le16(file, 8) * 16;
    *size = (le16(file, 4) - 1) * 512 + last - *start;
    if (address < kOrigin || address >= kOrigin + kWindow)
        return false;
    if (kOrigin + kWindow - address < *size)
        return false;
    return *size <= 0 || static_cast<int64_t>(file.size()) >= int64_t{*start} + *size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int32_t address = kOrigin - 16 + (data[0] | data[1] << 8) * 2;
    const std::string exe(reinterpret_cast<const char*>(data) + 2, size - 2);
    char script[128];
    std::snprintf(script, sizeof script, "BUFFER 0x%X - 0x%X\nINPUT EXE \"m.exe\" 0x%X\n",
                  static_cast<unsigned>(kOrigin), static_cast<unsigned>(kOrigin + kWindow - 1),
                  static_cast<unsigned>(address));
    ModelFiles files;
    files["m.exe"].bytes = exe;
    const ImgbuildRun run = run_imgbuild(script, files, SIZE_MAX, false);
    int32_t load = 0, start = 0;
    const bool loads = expected_load(exe, address, &load, &start);
    fuzz_check(run.exit_code == (loads ? 0 : 255), "INPUT EXE fails exactly where the rule says");
    if (!loads)
        return 0;
    const std::vector<uint8_t>& buffer = image_buffer_model_bytes();
    fuzz_check(buffer.size() == static_cast<size_t>(kWindow), "the window is 64 KB");
    const size_t at = static_cast<size_t>(address - kOrigin);
    for (size_t i = 0; i < buffer.size(); ++i) {
        const bool loaded = load > 0 && i >= at && i < at + static_cast<size_t>(load);
        const uint8_t want = loaded ? static_cast<uint8_t>(exe[start + (i - at)]) : 0;
        fuzz_check(buffer[i] == want, "the load module lands at the address, nothing else moves");
    }
    return 0;
}
