// SPDX-License-Identifier: MIT
// The built ucload against a machine directory of the test's own: its
// processor (the cpuid file) and its update storage (nvram.bin), with the
// update file ZOK.BIN in the working directory as the batch file has it.
#ifndef FWKIT_UCLOAD_TESTS_UCLOAD_MACHINE_H
#define FWKIT_UCLOAD_TESTS_UCLOAD_MACHINE_H

#include <string>
#include <utility>
#include <vector>

#include "tests/blackbox/runner.h"
#include "ucload/tests/update_record_builder.h"

// The records that the tests store and load on a machine with processor
// 0652h.
inline const std::string kEmpty = empty_slot();
inline const std::string kOther = update_record({0x0683, 0x10}); // another processor's
inline const std::string kOlder = update_record({0x0652, 0x30});
inline const std::string kUpdate = update_record({0x0652, 0x34}); // newer than kOlder

// How ucload reports an update status that ends the run (status_report.cpp):
// the status's message between empty lines.
std::string service_error(const std::string& message);

// Writes a machine into `dir` (created if need be): the processor signature
// `cpuid` (hex, as the cpuid file holds it) and, unless `nvram` is null,
// nvram.bin (without it the BIOS has no update service).
void write_machine(const std::string& dir, const std::string& cpuid,
                   const std::string* nvram = nullptr);

// A machine of its own in a temporary directory.
struct UcloadMachine {
    blackbox::TempDir dir;
    explicit UcloadMachine(const std::string& cpuid, const std::string* nvram = nullptr) {
        write_machine(dir.path, cpuid, nvram);
    }
    std::string nvram() const { return blackbox::read_file(dir.path + "/nvram.bin"); }
    std::string ports() const { return blackbox::read_file(dir.path + "/ports.log"); }
};

// A run of ucload with `args` against `machine` ("" for none), its working
// directory holding `files` (ZOK.BIN, the file it loads by default, among
// them).
blackbox::Run ucload_run(std::vector<std::string> args, const std::string& machine,
                         std::vector<std::pair<std::string, std::string>> files = {});

inline blackbox::Result ucload(std::vector<std::string> args, const std::string& machine,
                               std::vector<std::pair<std::string, std::string>> files = {}) {
    return blackbox::run(ucload_run(std::move(args), machine, std::move(files)));
}

#endif
