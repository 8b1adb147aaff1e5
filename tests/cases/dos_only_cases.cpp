// SPDX-License-Identifier: MIT
// Cases whose outcome is DOSBox's machine: its BIOS has no recovery
// signature, nothing is mapped at the top of 4 GB and there is no PCI bridge.
#include "tests/cases/tables.h"

namespace cases {

std::vector<Case> romprobe_cases() {
    Case c = make_case("normal_bios", "romprobe", {"ignored", "args"});
    c.exit_code = 2;
    c.where = Where::dos_only;
    return {c};
}

std::vector<Case> flashinv_cases() {
    // The whole big-real-mode bracket runs for every row and finds nothing;
    // the eight variables leave the shell's block first.
    Case c = make_case("nothing_in_flash", "flashinv");
    c.parent_env = true;
    c.parent_before = {"MBPN=1", "MBVN=2", "VBPN=3", "VBVN=4", "BBPN=5",
                       "BBVN=6", "RSPN=7", "MBFF=8", "KEEP=9"};
    c.parent_after = {"KEEP=9"};
    for (const char* v : {"MBPN", "MBVN", "VBPN", "VBVN", "BBPN", "BBVN", "RSPN", "MBFF"})
        c.out += std::string("Failed to read data for ") + v + " environment variable\n";
    c.exit_code = 2;
    c.where = Where::dos_only;
    return {c};
}

} // namespace cases
