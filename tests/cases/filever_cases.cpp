// SPDX-License-Identifier: MIT
// filever: the usage text, the sample upgrade disk against the machine's
// versions, and a parent block too full for the result.
#include "tests/cases/tables.h"
#include "tests/cases/usage_texts.h"

namespace cases {

namespace {

const std::string kWait = "Please wait, scanning binaries....";

const std::string& kUsage = usage_texts::kFilever;

std::vector<File> sample_disk() {
    return {{"MAINBIOS.BIN", source_file("examples/disk/mainbios.bin")},
            {"VIDEO.BIN", source_file("examples/disk/video.bin")},
            {"BOOTBLK.BIN", source_file("examples/disk/bootblk.bin")},
            {"RS.BIN", source_file("examples/disk/rs.bin")}};
}

// Entries that bring the interpreter's block (its own 32 bytes, then
// MBVN=4.06.02) to its closing NUL at offset 1080 of 1088: nine of 113
// bytes and one of 18.
std::vector<std::string> filler() {
    std::vector<std::string> f;
    for (int i = 1; i <= 9; ++i)
        f.push_back("F" + std::to_string(i) + "=" + std::string(109, 'a' + i));
    f.push_back("G=" + std::string(15, 'z'));
    return f;
}

} // namespace

std::vector<Case> filever_cases() {
    std::vector<Case> t;
    {
        Case c = make_case("usage", "filever");
        c.out = kUsage;
        c.exit_code = 255;
        c.parent_env = true;
        t.push_back(c);
    }
    {
        Case c = make_case("sample_disk", "filever");
        c.args = {"MB:MAINBIOS.BIN", "vb:VIDEO.BIN", "BB:BOOTBLK.BIN", "RS:RS.BIN"};
        c.env = {"MBVN=4.06.02", "VBVN=2.10.03", "BBVN=1.00.04"};
        c.files = sample_disk();
        c.out = kWait + "\r" + kWait + "\r" + kWait + "\r" + kWait + "\r";
        c.parent_env = true;
        c.parent_after = {"MBVN=4.06.02", "VBVN=2.10.03",  "BBVN=1.00.04", "MBDVN=4.06.03",
                          "MBRCMD=Yes",   "VBDVN=2.10.03", "VBRCMD=No",    "BBDVN=1.00.02",
                          "BBRCMD=No",    "RSDVN=3.01",    "RSRCMD=???"};
        t.push_back(c);
    }
    {
        // The DOS build reads image files in 4 KB blocks, the host in 64 KB
        // ones: a marker across a block end must be found all the same.
        Case c = make_case("marker_across_read_blocks", "filever", {"MB:SPLIT.BIN"});
        c.env = {"MBVN=4.06.02"};
        std::string image(4090, '\0');
        image += std::string("@(#)Main BIOS, Version 4.06.05") + '\0' + std::string(8000, 'x');
        c.files = {{"SPLIT.BIN", image}};
        c.out = kWait + "\r";
        c.parent_env = true;
        c.parent_after = {"MBVN=4.06.02", "MBDVN=4.06.05", "MBRCMD=Yes"};
        t.push_back(c);
    }
    {
        Case c = make_case("out_of_environment_space", "filever");
        c.args = {"MB:MAINBIOS.BIN"};
        c.env = {"MBVN=4.06.02"};
        c.files = sample_disk();
        c.out = kWait + "Out of environment space\n";
        c.exit_code = 3;
        c.parent_env = true;
        c.parent_before = filler();
        c.parent_after = c.env;
        c.parent_after.insert(c.parent_after.end(), c.parent_before.begin(), c.parent_before.end());
        t.push_back(c);
    }
    {
        // A directory in the image's place cannot be opened: passed over,
        // no wait message, no variables (the host names it on standard
        // error: tests/bad_inputs/machine_inputs_test.cpp).
        Case c = make_case("directory_passed_over", "filever", {"MB:SUB", "VB:VIDEO.BIN"});
        c.env = {"MBVN=4.06.02", "VBVN=2.10.03"};
        c.files = {{"SUB/MAINBIOS.BIN", source_file("examples/disk/mainbios.bin")},
                   {"VIDEO.BIN", source_file("examples/disk/video.bin")}};
        c.out = kWait + "\r";
        c.parent_env = true;
        c.parent_after = {"MBVN=4.06.02", "VBVN=2.10.03", "VBDVN=2.10.03", "VBRCMD=No"};
        t.push_back(c);
    }
    return t;
}

} // namespace cases
