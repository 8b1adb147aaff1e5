// SPDX-License-Identifier: MIT
#include "ucload/tests/ucload_machine.h"

#include <filesystem>

std::string service_error(const std::string& message) {
    return "\nERROR: " + message + "\n\n";
}

// A null `nvram` leaves the file out, which means no update service; a pointer to an empty string
// writes an empty file, which means a service with no slots.
void write_machine(const std::string& dir, const std::string& cpuid, const std::string* nvram) {
    std::filesystem::create_directories(dir);
    blackbox::write_file(dir + "/cpuid", cpuid + "\n");
    if (nvram)
        blackbox::write_file(dir + "/nvram.bin", *nvram);
}

// Only describes the run; ucload() in the header passes it to blackbox::run.
blackbox::Run ucload_run(std::vector<std::string> args, const std::string& machine,
                         std::vector<std::pair<std::string, std::string>> files) {
    blackbox::Run r;
    r.program = "ucload";
    r.args = std::move(args);
    r.machine = machine;
    r.files = std::move(files);
    return r;
}
