// SPDX-License-Identifier: MIT
// examples/upgrade.sh end to end on the sample machine and disk: the table
// that lvlshow shows and the batch's decision; and values from flash that
// look like shell code stay plain text.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/blackbox/runner.h"
#include "tests/case_name.h"
#include "tools/imagegen/image_description.h"

namespace {

struct Outcome {
    int exit_code = -1;
    std::string out;
};

// Runs the script (by default the source tree's, with the built programs as
// FWKIT_BIN) in `cwd`, output captured.
Outcome upgrade(const std::string& cwd, const std::string& args = "",
                const std::string& script = blackbox::source_path("examples/upgrade.sh"),
                const std::string& env = "FWKIT_BIN='" FWKIT_BIN_DIR "'") {
    const std::string command =
        "cd '" + cwd + "' && env -u FWKIT_BIN " + env + " '" + script + "' " + args + " 2>&1";
    Outcome o;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return o;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, p)) > 0)
        o.out.append(chunk, got);
    int status = pclose(p);
    o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

void expect_line(const std::string& out, const std::string& line) {
    EXPECT_NE(out.find("\n" + line + "\n"), std::string::npos) << "missing: " << line << "\n"
                                                               << out;
}

TEST(UpgradeDemo, SampleMachineShowsItsTableAndDecidesToUpgradeTheMainBios) {
    blackbox::TempDir cwd;
    Outcome o = upgrade(cwd.path);
    EXPECT_EQ(o.exit_code, 0) << o.out;
    for (const char* row : {
             "│ Description     │ Part Number     │ ROM        │ Disk       │ Upgrade?   │",
             "│ Main Bios       │ 712345-006      │ 4.06.02    │ 4.06.03    │ Yes        │",
             "│ Video Bios      │ VB0113-02       │ 2.10.03    │ 2.10.03    │ No         │",
             "│ Bootblock       │ BB4401A07       │ 1.00.04    │ 1.00.02    │ No         │",
             "│ Other           │ RS7712          │ xx.xx.xx   │ 3.01       │ ???        │",
         })
        expect_line(o.out, row);
    expect_line(o.out, "The normal BIOS is running.");
    // A line of the demo's own for each image, no progress text of filever's
    // (a carriage return each) run together on one line.
    expect_line(o.out, "MB: mainbios.bin holds version 4.06.03.");
    expect_line(o.out, "RS: rs.bin holds version 3.01.");
    EXPECT_EQ(o.out.find('\r'), std::string::npos) << o.out;
    expect_line(o.out, "Upgrade MB: 4.06.02 -> 4.06.03");
    expect_line(o.out, "Up to date: VB BB");
    expect_line(o.out, "No recommendation: RS");
    EXPECT_NE(o.out.find("\nDecision: UPGRADE MB\n"), std::string::npos) << o.out;
    EXPECT_FALSE(std::filesystem::exists(blackbox::source_path("examples/machine/ports.log")));
}

TEST(UpgradeDemo, RecoveryFirmwareRewritesTheMainBiosWhateverItsVersion) {
    blackbox::TempDir dir;
    const std::string machine = dir.path + "/machine";
    std::filesystem::copy(blackbox::source_path("examples/machine"), machine);
    std::string rom, error;
    ASSERT_TRUE(build_image("image 10000 end FFFFF\nat FC000 \"#Kel-Tom#\"\n", &rom, &error))
        << error;
    blackbox::write_file(machine + "/rom.bin", rom);
    // A disk whose main BIOS is the machine's own version: no upgrade by version.
    const std::string disk = dir.path + "/disk";
    std::filesystem::copy(blackbox::source_path("examples/disk"), disk);
    blackbox::write_file(disk + "/mainbios.bin", std::string("@(#)Version 4.06.02\0", 20));

    Outcome o = upgrade(dir.path, "'" + machine + "' '" + disk + "'");
    EXPECT_EQ(o.exit_code, 0) << o.out;
    expect_line(o.out, "The recovery firmware is running.");
    expect_line(o.out,
                "│ Main Bios       │ 712345-006      │ 4.06.02    │ 4.06.02    │ No         │");
    expect_line(o.out, "Decision: UPGRADE MB");
}

TEST(UpgradeDemo, ValuesFromFlashAreNeverRunAsShellCode) {
    blackbox::TempDir dir;
    const std::string machine = dir.path + "/machine";
    std::filesystem::copy(blackbox::source_path("examples/machine"), machine);
    std::string image, error;
    ASSERT_TRUE(
        build_image(blackbox::read_file(blackbox::source_path("examples/machine/flash.txt")) +
                        "record FFFFC000\n+101 \"$(>pwned)`\\0\"\n",
                    &image, &error))
        << error;
    blackbox::write_file(machine + "/flash.bin", image);

    Outcome o = upgrade(dir.path, "'" + machine + "'");
    EXPECT_EQ(o.exit_code, 0) << o.out;
    expect_line(o.out,
                "│ Main Bios       │ $(>pwned)`      │ 4.06.02    │ 4.06.03    │ Yes        │");
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/pwned"));
}

// The kit's variables come from the block alone: one that the caller's
// environment happens to hold is not taken for the machine's.
TEST(UpgradeDemo, VariablesInheritedFromTheCallerAreNotTheMachines) {
    blackbox::TempDir cwd;
    setenv("RSVN", "1.00", 1);
    Outcome o = upgrade(cwd.path);
    unsetenv("RSVN");
    EXPECT_EQ(o.exit_code, 0) << o.out;
    expect_line(o.out,
                "│ Other           │ RS7712          │ xx.xx.xx   │ 3.01       │ ???        │");
    expect_line(o.out, "No recommendation: RS");
    EXPECT_NE(o.out.find("\nDecision: UPGRADE MB\n"), std::string::npos) << o.out;
}

// cpustep's model and stepping choose the disk's microcode update, which
// ucload shows and loads into the slot that holds the processor's older one.
// A folder argument that cannot be used is named before anything runs: one
// line in the kit's shape and the usage, exit code 2.
struct FolderCase {
    std::string name;
    std::string args; // $E: the source tree's examples folder
    std::string first_line;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

const FolderCase kFolderCases[] = {
    {"machine_absent", "/nonexistent",
     "upgrade.sh: /nonexistent: does not exist (MACHINE_DIR, the machine to copy)\n"},
    {"machine_a_file", "file",
     "upgrade.sh: file: is not a directory (MACHINE_DIR, the machine to copy)\n"},
    {"disk_a_file", "$E/machine file",
     "upgrade.sh: file: is not a directory (DISK_DIR, the images of the upgrade disk)\n"},
    {"updates_absent", "$E/machine . /nonexistent",
     "upgrade.sh: /nonexistent: does not exist (UPDATE_DIR, the folder of ZOK.BIN)\n"},
    {"a_fourth_folder", ". . . four",
     "upgrade.sh: four: is an extra argument (three folders at most)\n"},
};

class FolderArgument : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderArgument, IsCheckedFirst) {
    blackbox::TempDir cwd;
    blackbox::write_file(cwd.path + "/file", "");
    std::string args = GetParam().args;
    if (args.rfind("$E", 0) == 0)
        args.replace(0, 2, blackbox::source_path("examples"));
    const Outcome o = upgrade(cwd.path, args);
    EXPECT_EQ(o.exit_code, 2);
    EXPECT_EQ(o.out,
              GetParam().first_line + "Usage: upgrade.sh [MACHINE_DIR [DISK_DIR [UPDATE_DIR]]]\n");
}

INSTANTIATE_TEST_SUITE_P(UpgradeDemo, FolderArgument, testing::ValuesIn(kFolderCases),
                         case_name<FolderCase>);

// The installed copy (/usr/share/doc/fwkit/examples) has no build folder
// beside it: it runs the programs of the search path, and says what to do
// where there are none.
TEST(UpgradeDemo, ACopyOutsideTheTreeRunsTheProgramsOnTheSearchPath) {
    blackbox::TempDir copy;
    std::filesystem::copy(blackbox::source_path("examples"), copy.path + "/examples",
                          std::filesystem::copy_options::recursive);
    const std::string script = copy.path + "/examples/upgrade.sh";
    const Outcome o = upgrade(copy.path, "", script, "PATH='" FWKIT_BIN_DIR ":/usr/bin:/bin'");
    EXPECT_EQ(o.exit_code, 0) << o.out;
    EXPECT_NE(o.out.find("\nDecision: UPGRADE MB\n"), std::string::npos) << o.out;

    const Outcome none = upgrade(copy.path, "", script, "PATH=/usr/bin:/bin");
    EXPECT_EQ(none.exit_code, 2);
    EXPECT_EQ(none.out.substr(0, none.out.find('\n') + 1),
              "upgrade.sh: fwkit-envblk: is neither on the search path nor in " + copy.path +
                  "/build/default/bin\n");
}

TEST(UpgradeDemo, LoadsTheMicrocodeUpdateIntoTheSampleNvram) {
    blackbox::TempDir cwd;
    setenv("FWKIT_KEEP", "1", 1);
    Outcome o = upgrade(cwd.path);
    unsetenv("FWKIT_KEEP");
    EXPECT_EQ(o.exit_code, 0) << o.out;
    expect_line(o.out, "Processor model 5, stepping 2.");
    expect_line(o.out, "Patch Level 34");
    expect_line(o.out, "Microcode update loaded.");

    const std::string kept = "(machine directory kept: ";
    const size_t at = o.out.find(kept);
    ASSERT_NE(at, std::string::npos) << o.out;
    const std::string machine =
        o.out.substr(at + kept.size(), o.out.find(")\n", at) - at - kept.size());
    const std::string nvram = blackbox::read_file(machine + "/nvram.bin");
    const std::string before =
        blackbox::read_file(blackbox::source_path("examples/machine/nvram.bin"));
    const std::string update =
        blackbox::read_file(blackbox::source_path("examples/updates/ZOK.BIN"));
    EXPECT_EQ(nvram, before.substr(0, 4096) + update + before.substr(6144));
    std::filesystem::remove_all(std::filesystem::path(machine).parent_path());
}

} // namespace
