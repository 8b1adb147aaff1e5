// SPDX-License-Identifier: MIT
#include "ucload/tests/service_machine.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/blackbox/runner.h"

namespace {

// Made at the first use and kept to the end of the process, as the port
// model keeps the path of its log.
const std::string& machine_dir() {
    // Function statics are set up once, in this order: the directory must exist before the lambda
    // writes the cpuid file into it and points FWKIT_MACHINE at it. start_machine comes through
    // here before it restarts the service model.
    static blackbox::TempDir dir;
    static const bool made = [] {
        char cpuid[16];
        // Four hexadecimal digits and a newline: 0652 for kMachineSignature.
        std::snprintf(cpuid, sizeof cpuid, "%04X\n", static_cast<unsigned>(kMachineSignature));
        blackbox::write_file(dir.path + "/cpuid", cpuid);
        setenv("FWKIT_MACHINE", dir.path.c_str(), 1);
        return true;
    }();
    (void)made;
    return dir.path;
}

} // namespace

void start_machine(const std::vector<std::string>& slots, bool with_nvram,
                   const BiosUpdateFault* fault) {
    const std::string& dir = machine_dir();
    // Nothing of the previous case may remain. A file that does not exist makes remove fail, which
    // does no harm here.
    std::remove((dir + "/ports.log").c_str());
    std::remove((dir + "/nvram.bin").c_str());
    // No slots with with_nvram true still writes an empty file: a service with zero slots, which
    // is a different case from an absent service.
    if (with_nvram) {
        std::string nvram;
        for (const std::string& slot : slots)
            nvram += slot;
        blackbox::write_file(dir + "/nvram.bin", nvram);
    }
    restart_bios_update_model(fault);
}

std::string nvram_bytes() {
    return blackbox::read_file(machine_dir() + "/nvram.bin");
}

std::vector<uint8_t> post_codes() {
    std::istringstream log(blackbox::read_file(machine_dir() + "/ports.log"));
    std::vector<uint8_t> codes;
    for (std::string line; std::getline(log, line);) {
        unsigned value = 0;
        // Only lines for port 0080 get as far as the value and give 1; other lines are skipped.
        // "out8 0080 12" adds 12h.
        if (std::sscanf(line.c_str(), "out8 0080 %x", &value) == 1)
            codes.push_back(static_cast<uint8_t>(value));
    }
    return codes;
}

std::vector<std::pair<uint8_t, uint16_t>> service_calls() {
    std::vector<std::pair<uint8_t, uint16_t>> calls;
    for (const BiosUpdateCall& call : bios_update_calls())
        calls.emplace_back(call.function, call.slot);
    return calls;
}

// Filters the recorded calls by sub-function, so a test can check the order of the reads without
// the presence test among them.
std::vector<uint16_t> slots_called(uint8_t function) {
    std::vector<uint16_t> slots;
    for (const BiosUpdateCall& call : bios_update_calls())
        if (call.function == function)
            slots.push_back(call.slot);
    return slots;
}
