// SPDX-License-Identifier: MIT
// fwkit-envblk against block files: what it prints and how it leaves the
// block, the shell text it writes evaluated by a real shell, and the stale
// bytes that a shrinking block keeps behind its closing empty string.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/blackbox/runner.h"
#include "tests/case_name.h"

namespace {

using blackbox::block;

struct ToolCase {
    std::string name;
    std::vector<std::string> args;
    std::string before; // the block file's bytes
    std::string out, err;
    int exit_code = 0;
    std::string after = "="; // the block afterwards; "=" : as before
};

void PrintTo(const ToolCase& c, std::ostream* os) {
    *os << c.name;
}

blackbox::Result run_tool(const std::vector<std::string>& args, const std::string& before) {
    blackbox::Run job;
    job.program = "fwkit-envblk";
    job.args = args;
    job.with_envblk = true;
    job.envblk = before;
    return blackbox::run(job);
}

class Tool : public testing::TestWithParam<ToolCase> {};

TEST_P(Tool, PrintsAndLeavesTheBlock) {
    const ToolCase& c = GetParam();
    blackbox::Result r = run_tool(c.args, c.before);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    // The block file's name, as the tool shows it, without its directory.
    EXPECT_EQ(blackbox::replace_all(r.err, r.keep->path + "/", ""), c.err);
    EXPECT_EQ(r.envblk, c.after == "=" ? c.before : c.after);
}

// A closed list with the bytes of an earlier, longer one behind it.
const std::string kStale = std::string("MBPN=712\0VBVN=2.10\0\0BFF=NLX\0"
                                       "2\0",
                                       30) +
                           std::string(34, '\0');
const std::string kMessy =
    block({"A=it's $(touch pwned) `touch pwned2`\n2", "A-B=1", "NOEQUALS", "A=second", "_b9="}, 96);
const char kFile[] = "FWKIT_ENVBLK=";

const ToolCase kCases[] = {
    // list, get: exactly up to the closing empty string.
    {"list_stops_at_the_closing_empty_string", {"list"}, kStale, "MBPN=712\nVBVN=2.10\n", ""},
    {"list_of_an_empty_block", {"list"}, std::string(16, '\0'), "", ""},
    {"list_of_an_unclosed_block_ends_with_it",
     {"list"},
     std::string("A=1\0B=2", 7),
     "A=1\nB=2\n",
     ""},
    {"get_prints_the_value", {"get", "VBVN"}, kStale, "2.10\n", ""},
    {"get_of_a_stale_name_finds_nothing", {"get", "BFF"}, kStale, "", "", 1},
    {"get_takes_the_first_of_two",
     {"get", "A"},
     kMessy,
     "it's $(touch pwned) `touch pwned2`\n2\n",
     ""},
    // shell, export: single-quoted values, shell names only, first entry wins.
    {"export_quotes_and_skips",
     {"export"},
     kMessy,
     "export A='it'\\''s $(touch pwned) `touch pwned2`\n2'\nexport _b9=''\n",
     "fwkit-envblk: A-B: is not a shell variable name; it is skipped\n"
     "fwkit-envblk: NOEQUALS: has no '='; it is skipped\n"
     "fwkit-envblk: A: is in the block again; the first one counts\n"},
    {"shell_only_the_names_asked_for", {"shell", "VBVN", "NONE"}, kStale, "VBVN='2.10'\n", ""},
    {"export_of_a_stale_block_is_only_its_list",
     {"export"},
     kStale,
     "export MBPN='712'\nexport VBVN='2.10'\n",
     ""},
    {"warnings_show_control_bytes_as_hex",
     {"shell"},
     block({"A\x1b[2J=1"}, 16),
     "",
     "fwkit-envblk: A\\x1B[2J: is not a shell variable name; it is skipped\n"},
    // set, delete: the env module's edits, written back whole.
    {"set_moves_the_entry_to_the_end",
     {"set", "A", "9"},
     block({"A=1", "B=2"}, 16),
     "",
     "",
     0,
     block({"B=2", "A=9"}, 16)},
    {"set_replaces_every_entry_of_the_name",
     {"set", "A", "3"},
     block({"A=1", "B=2", "A=2"}, 24),
     "",
     "",
     0,
     std::string("B=2\0A=3\0\0=2\0", 13) + std::string(11, '\0')},
    {"set_into_an_empty_block",
     {"set", "MBFF", "NLX"},
     std::string(16, '\0'),
     "",
     "",
     0,
     block({"MBFF=NLX"}, 16)},
    {"set_without_room_leaves_the_block",
     {"set", "LONGNAME", "1"},
     std::string(10, '\0'),
     "",
     std::string("fwkit-envblk: ") + kFile + "envblk: Out of environment space\n",
     3},
    // The list moves up; the bytes behind its new end keep what they held.
    {"delete_removes_the_entry",
     {"delete", "MBPN"},
     block({"MBPN=1", "X=2"}, 16),
     "",
     "",
     0,
     std::string("X=2\0\0"
                 "1\0X=2\0\0",
                 12) +
         std::string(4, '\0')},
    {"delete_of_a_missing_name_writes_the_block_unchanged",
     {"delete", "NONE"},
     block({"X=2"}, 8),
     "",
     ""},
    // Wrong command lines: exit code 2, the block untouched.
    {"no_command",
     {},
     kStale,
     "",
     "fwkit-envblk: no command given\nTry 'fwkit-envblk --help'.\n",
     2},
    {"unknown_command",
     {"show"},
     kStale,
     "",
     "fwkit-envblk: show: is not a command\nTry 'fwkit-envblk --help'.\n",
     2},
    {"too_many_arguments",
     {"get", "A", "B"},
     kStale,
     "",
     "fwkit-envblk: get: takes another number of arguments\nTry 'fwkit-envblk --help'.\n",
     2},
    {"name_with_equals",
     {"set", "A=B", "1"},
     kStale,
     "",
     "fwkit-envblk: A=B: is not a variable name\nTry 'fwkit-envblk --help'.\n",
     2},
    {"empty_name",
     {"delete", ""},
     kStale,
     "",
     "fwkit-envblk: '': is not a variable name\nTry 'fwkit-envblk --help'.\n",
     2},
    // The tool's version line, the maker's notice and the kit's line from the build.
    {"version",
     {"--version"},
     kStale,
     "fwkit-envblk, Version 1.00\nCopyright (C) 1998 The fwkit authors. All rights reserved.\n" +
         std::string(FWKIT_KIT_NAME) + " " + FWKIT_KIT_VERSION + "\n",
     ""},
};

INSTANTIATE_TEST_SUITE_P(EnvBlk, Tool, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ToolCase>& info) {
                             return info.param.name;
                         });

// What the tool printed and could not write is a failure (exit code 2), the
// --help and --version answers among it.
struct FailedWriteCase {
    std::string name;
    std::vector<std::string> args;
};

void PrintTo(const FailedWriteCase& c, std::ostream* os) {
    *os << c.name;
}

const FailedWriteCase kFailedWrites[] = {
    {"list", {"list"}},   {"get", {"get", "A"}},      {"export", {"export"}},
    {"help", {"--help"}}, {"version", {"--version"}},
};

class EnvBlkOutput : public testing::TestWithParam<FailedWriteCase> {};

TEST_P(EnvBlkOutput, AFailedWriteOfStandardOutputEndsWithCode2) {
    blackbox::Run job;
    job.program = "fwkit-envblk";
    job.args = GetParam().args;
    job.with_envblk = true;
    job.envblk = block({"A=1"}, 16);
    job.stdout_path = "/dev/full";
    const blackbox::Result r = blackbox::run(job);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "fwkit-envblk: standard output: cannot be written: No space left on "
                     "device\n");
    EXPECT_EQ(r.envblk, job.envblk);
}

INSTANTIATE_TEST_SUITE_P(EnvBlk, EnvBlkOutput, testing::ValuesIn(kFailedWrites),
                         case_name<FailedWriteCase>);

// The file that a relative FWKIT_ENVBLK names in the run's directory.
blackbox::Result run_on_named(const std::vector<std::string>& args, const std::string& name) {
    blackbox::Run job;
    job.program = "fwkit-envblk";
    job.args = args;
    job.env = {"FWKIT_ENVBLK=" + name};
    return blackbox::run(job);
}

TEST(EnvBlkCreate, WritesAZeroFilledBlockOfEachSizeItAccepts) {
    for (const char* size : {"1", "1024", "32768"}) {
        blackbox::Result r = run_on_named({"create", size}, "blk");
        EXPECT_EQ(r.exit_code, 0) << size;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.file("blk"), std::string(std::stoul(size), '\0')) << size;
    }
    // An existing block is emptied in place of being appended to.
    blackbox::Result r = run_tool({"create", "8"}, block({"A=1"}, 32));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.envblk, std::string(8, '\0'));
}

TEST(EnvBlkCreate, RefusesSizesThatAreNoBlock) {
    for (const char* size : {"0", "32769", "-1", "+5", " 5", "12x", "", "99999999999999999999"}) {
        blackbox::Result r = run_on_named({"create", size}, "blk");
        EXPECT_EQ(r.exit_code, 2) << size;
        EXPECT_EQ(r.err,
                  std::string("fwkit-envblk: ") + (*size ? size : "''") +
                      ": is not a block size (1 to 32768 bytes)\nTry 'fwkit-envblk --help'.\n");
        EXPECT_FALSE(r.has_file("blk")) << size;
    }
}

TEST(EnvBlkFile, ABlockThatCannotBeHadEndsWithCode4) {
    blackbox::Result missing = run_on_named({"list"}, "nothing-here");
    EXPECT_EQ(missing.exit_code, 4);
    EXPECT_NE(missing.err.find("fwkit-envblk: FWKIT_ENVBLK=nothing-here: Environment segment "
                               "not found\n"),
              std::string::npos)
        << missing.err;
    blackbox::Run job;
    job.program = "fwkit-envblk";
    job.args = {"set", "A", "1"};
    blackbox::Result unset = blackbox::run(job);
    EXPECT_EQ(unset.exit_code, 4);
    EXPECT_NE(unset.err.find("fwkit-envblk: FWKIT_ENVBLK: Environment segment not found\n"),
              std::string::npos)
        << unset.err;
    blackbox::Result create = run_on_named({"create", "16"}, "no-such-dir/blk");
    EXPECT_EQ(create.exit_code, 4);
    EXPECT_NE(create.err.find("fwkit-envblk: FWKIT_ENVBLK=no-such-dir/blk: cannot be created: "
                              "No such file or directory\n"),
              std::string::npos)
        << create.err;
}

// Runs `script` in bash with FWKIT_ENVBLK naming a file of `bytes`.
std::string bash(const std::string& script, const std::string& bytes) {
    blackbox::TempDir dir;
    blackbox::write_file(dir.path + "/envblk", bytes);
    const std::string command = "cd '" + dir.path +
                                "' && FWKIT_ENVBLK=envblk PATH='" FWKIT_BIN_DIR
                                ":'\"$PATH\" bash -c '" +
                                script + "' 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, p)) > 0)
            out.append(chunk, got);
        pclose(p);
    }
    return out;
}

TEST(EnvBlkShell, EvaluatedExportsGiveTheValuesAndRunNothing) {
    const std::string out =
        bash("eval \"$(fwkit-envblk export)\" && printf \"%s|\" \"$A\" \"$_b9\" && "
             "printenv A && ls",
             kMessy);
    EXPECT_EQ(
        out,
        "it's $(touch pwned) `touch pwned2`\n2||it's $(touch pwned) `touch pwned2`\n2\nenvblk\n");
}

// The fault of reading the file as text lines: after flashinv has run on a
// machine with parts and then on one without, the block's list is empty,
// but the bytes behind its closing empty string still spell old entries.
TEST(EnvBlkShell, FlashinvOnAnEmptyMachineLeavesNothingToImport) {
    blackbox::Run first;
    first.program = "flashinv";
    first.with_envblk = true;
    first.envblk = std::string(1024, '\0');
    blackbox::TempDir copy;
    first.machine = copy.path;
    blackbox::write_file(copy.path + "/flash.bin",
                         blackbox::read_file(blackbox::source_path("examples/machine/flash.bin")));
    blackbox::Result full = blackbox::run(first);
    ASSERT_EQ(full.exit_code, 0) << full.out;
    blackbox::TempDir empty;
    blackbox::Run second = first;
    second.envblk = full.envblk;
    second.machine = empty.path;
    blackbox::Result after = blackbox::run(second);
    ASSERT_EQ(after.exit_code, 2) << after.out;
    ASSERT_NE(after.envblk.find("NLX"), std::string::npos) << "no stale bytes to show the fault";

    blackbox::Result listed = run_tool({"list"}, after.envblk);
    EXPECT_EQ(listed.exit_code, 0);
    EXPECT_EQ(listed.out, "");
    EXPECT_EQ(bash("eval \"$(fwkit-envblk export)\" && env | grep -c \"^MB\"", after.envblk),
              "0\n");
}

} // namespace
