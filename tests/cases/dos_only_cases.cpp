// SPDX-License-Identifier: MIT
// Cases whose outcome is DOSBox's machine: its BIOS has no recovery
// signature, nothing is mapped at the top of 4 GB and there is no PCI bridge.
#include "tests/blackbox/flash_parts.h"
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
    // every part's variable leaves the shell's block first.
    Case c = make_case("nothing_in_flash", "flashinv");
    c.parent_env = true;
    int value = 0;
    for (const std::string& name : flash_parts::variables())
        c.parent_before.push_back(name + "=" + std::to_string(++value));
    c.parent_before.push_back("KEEP=9");
    c.parent_after = {"KEEP=9"};
    for (const FlashPart& part : kFlashParts)
        c.out += flash_parts::failed_line(part) + "\n";
    c.exit_code = 2;
    c.where = Where::dos_only;
    return {c};
}

} // namespace cases
