// SPDX-License-Identifier: MIT
// The script scanner and parser with every image operation, over the modelled
// buffer and files. Input: the script, then (after a Ctrl-Z, where the
// script's input ends anyway) a settings byte and the files the script finds:
//   settings  bit 7 verbose; bits 0-6 the write budget in 4 KB units
//             (127: no limit)
//   each file flags (bit 0 unreadable, bit 1 read-only), name length, name,
//             content length (16 bits, little-endian), content
// Properties: exit code 0, 1 or 255; every buffer access inside the buffer;
// no temporary file left behind; a file that existed is removed never and
// changed only by a completed replacement.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/imgbuild/imgbuild_run.h"
#include "fuzz/support/check.h"

namespace {

struct Job {
    std::string script;
    ModelFiles files;
    size_t budget = SIZE_MAX;
    bool verbose = false;
};

Job read_job(const uint8_t* data, size_t size) {
    Job job;
    const std::string all(reinterpret_cast<const char*>(data), size);
    const size_t end = all.find('\x1A');
    job.script = all.substr(0, end);
    if (end == std::string::npos || end + 1 >= all.size())
        return job;
    size_t at = end + 1;
    const uint8_t settings = static_cast<uint8_t>(all[at++]);
    job.verbose = settings & 0x80;
    if ((settings & 0x7F) != 0x7F)
        job.budget = size_t{settings & 0x7Fu} * 4096;
    while (at + 2 <= all.size()) {
        const uint8_t flags = static_cast<uint8_t>(all[at]);
        const size_t name_len = static_cast<uint8_t>(all[at + 1]);
        at += 2;
        if (at + name_len + 2 > all.size())
            break;
        const std::string name = all.substr(at, name_len);
        at += name_len;
        const size_t len = static_cast<uint8_t>(all[at]) | static_cast<uint8_t>(all[at + 1]) << 8;
        at += 2;
        ModelFile& file = job.files[name];
        file.bytes = all.substr(at, len);
        file.unreadable = flags & 1;
        file.read_only = flags & 2;
        at += file.bytes.size();
    }
    return job;
}

bool is_temporary_name(const std::string& name) {
    const size_t leaf = name.find_last_of("/\\:") + 1; // 0 when there is none
    return name.compare(leaf, 11, "IMGBUILD.$$") == 0 && name.size() == leaf + 12;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Job job = read_job(data, size);
    const ImgbuildRun run = run_imgbuild(job.script, job.files, job.budget, job.verbose);
    fuzz_check(run.exit_code == 0 || run.exit_code == 1 || run.exit_code == 255,
               "imgbuild ends with 0, 1 or 255");
    const auto& replaced = file_model_replaced();
    for (const auto& [name, before] : job.files) {
        auto after = run.files.find(name);
        fuzz_check(after != run.files.end(), "a file that existed is never removed");
        if (after->second.bytes != before.bytes)
            fuzz_check(replaced.count(name) > 0,
                       "a file that existed changes only by a completed replacement");
    }
    for (const auto& [name, file] : run.files) {
        // A completed replacement is the script's own OUTPUT, even when the
        // script chose a name of the temporary files' pattern.
        if (job.files.count(name) || replaced.count(name))
            continue;
        fuzz_check(!is_temporary_name(name), "no temporary file is left behind");
        fuzz_check(false, "a new file appears only when it is complete");
    }
    return 0;
}
