// SPDX-License-Identifier: MIT
// filever run as the batch file runs it: PREFIX:file arguments, the machine's
// version in the own environment, the parent's block in the FWKIT_ENVBLK file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/blackbox/runner.h"
#include "tests/cases/usage_texts.h"

namespace {

using blackbox::block;
using blackbox::entries;
using namespace std::string_literals;

const std::string kWait = "Please wait, scanning binaries....";
const std::string kBios = "\x55\xAA junk @(#)Bios release\0@(#)VERSION 1.00, 8th July 1998\r\n"
                          "@(#)1.50\0"s;

blackbox::Result filever(std::vector<std::string> args, std::vector<std::string> env,
                         std::string envblk, std::string file = kBios,
                         std::string name = "bios.bin") {
    blackbox::Run r;
    r.program = "filever";
    r.args = std::move(args);
    r.env = std::move(env);
    r.files = {{name, file}};
    r.with_envblk = true;
    r.envblk = std::move(envblk);
    return blackbox::run(r);
}

TEST(Filever, NoArgumentPrintsUsage) {
    blackbox::Run r;
    r.program = "filever";
    r.with_envblk = true;
    r.envblk = block({"A=1"}, 64);
    const blackbox::Result res = blackbox::run(r);
    EXPECT_EQ(res.exit_code, 255);
    EXPECT_EQ(res.out, usage_texts::kFilever);
    EXPECT_EQ(res.envblk, r.envblk);
}

struct RecommendCase {
    const char* what;
    std::vector<std::string> env;
    std::string file;
    const char* dvn;
    const char* rcmd;
};

// gtest shows a case by its name, not by the bytes of the struct.
void PrintTo(const RecommendCase& c, std::ostream* os) {
    *os << c.what;
}

class Recommend : public testing::TestWithParam<RecommendCase> {};

TEST_P(Recommend, WritesDiskVersionAndRecommendation) {
    const RecommendCase& c = GetParam();
    const blackbox::Result res = filever({"bb:bios.bin"}, c.env, block({}, 64, '~'), c.file);
    EXPECT_EQ(res.exit_code, 0);
    EXPECT_EQ(res.out, kWait + "\r");
    EXPECT_EQ(res.envblk,
              block({std::string("BBDVN=") + c.dvn, std::string("BBRCMD=") + c.rcmd}, 64, '~'));
}

// The first marker text that holds a version decides ("VERSION 1.00", that
// is (1, 0, 100h)); texts without one are passed over.
const RecommendCase kRecommend[] = {
    {"machine_lower", {"BBVN=1.00.05"}, kBios, "1.00", "Yes"},
    {"machine_equal", {"BBVN=1.00"}, kBios, "1.00", "No"},
    {"machine_higher", {"BBVN=1.01"}, kBios, "1.00", "No"},
    {"machine_unknown", {}, kBios, "1.00", "???"},
    {"machine_no_version", {"BBVN=XX.XX.XX"}, kBios, "1.00", "???"},
    {"name_is_case_sensitive", {"bbVN=1.00.05"}, kBios, "1.00", "???"},
    {"machine_version_by_keyword", {"BBVN=Version 0.FF"}, kBios, "1.00", "Yes"},
    {"file_without_version", {"BBVN=1.00"}, "@(#)Bios release\n no marker", "XX.XX.XX", "???"},
    {"stored_as_recognised", {}, "@(#)1.0a.02,\n", "1.0A.02", "???"},
    // The driver reads 64 KB blocks: a marker across the first boundary.
    {"marker_across_a_block",
     {"BBVN=1.1"},
     std::string(65534, '\0') + "@(#)VERSION 1.2\n",
     "1.2",
     "Yes"},
};

INSTANTIATE_TEST_SUITE_P(Filever, Recommend, testing::ValuesIn(kRecommend),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Filever, ArgumentsInOrderEachOnAFreshBlock) {
    blackbox::Run r;
    r.program = "filever";
    // Passed over: no colon, a file that does not open. The prefix is cut at
    // the first colon and upper-cased; the second BB replaces the first.
    r.args = {"BIOS.BIN", "bb:bios.bin", "vb:missing.bin", "Bb:A:\\BIOS.BIN", ":bios.bin"};
    r.env = {"BBVN=1.20", "VN=0.1"};
    r.files = {{"bios.bin", kBios}, {"BIOS.BIN", kBios}, {"A:\\BIOS.BIN", "@(#)1.30\n"}};
    r.with_envblk = true;
    r.envblk = block({"PATH=C:\\", "BBRCMD=old", "COMSPEC=C:\\COMMAND.COM"}, 256);
    const blackbox::Result res = blackbox::run(r);
    EXPECT_EQ(res.exit_code, 0);
    EXPECT_EQ(res.out, kWait + "\r" + kWait + "\r" + kWait + "\r");
    EXPECT_EQ(entries(res.envblk),
              (std::vector<std::string>{"PATH=C:\\", "COMSPEC=C:\\COMMAND.COM", "BBDVN=1.30",
                                        "BBRCMD=Yes", "DVN=1.00", "RCMD=Yes"}));
    EXPECT_EQ(res.envblk.size(), 256u);
}

TEST(Filever, FindsItsOwnVersion) {
    blackbox::Run r;
    r.program = "filever";
    r.args = {"fv:" + blackbox::program_path("filever")};
    r.env = {"FVVN=1.00"};
    r.with_envblk = true;
    r.envblk = block({}, 64);
    const blackbox::Result res = blackbox::run(r);
    EXPECT_EQ(res.exit_code, 0);
    EXPECT_EQ(entries(res.envblk), (std::vector<std::string>{"FVDVN=1.00", "FVRCMD=No"}));
}

TEST(Filever, LongPrefixIsCutTo15Characters) {
    const blackbox::Result res =
        filever({"abcdefghijklmnopqrs:bios.bin"}, {"ABCDEFGHIJKLMNOVN=0.1"}, block({}, 128));
    EXPECT_EQ(res.exit_code, 0);
    EXPECT_EQ(entries(res.envblk),
              (std::vector<std::string>{"ABCDEFGHIJKLMNODVN=1.00", "ABCDEFGHIJKLMNORCMD=Yes"}));
}

// A file that opens but cannot be read: the scan ends, and the file counts
// as one without a version. (A directory is not opened at all, as under DOS:
// tests/bad_inputs/machine_inputs_test.cpp.)
TEST(Filever, UnreadableFileEndsTheScan) {
    const std::string mem = "/proc/self/mem"; // nothing is mapped at offset 0: EIO
    if (access(mem.c_str(), R_OK) != 0)
        GTEST_SKIP() << mem << " cannot be opened here";
    blackbox::Run r;
    r.program = "filever";
    r.args = {"bb:" + mem};
    r.with_envblk = true;
    r.envblk = block({}, 64);
    const blackbox::Result res = blackbox::run(r);
    EXPECT_FALSE(res.timed_out);
    EXPECT_EQ(res.exit_code, 0);
    EXPECT_EQ(res.out, kWait + "\r");
    EXPECT_EQ(res.err,
              "filever: " + mem + ": cannot be read: Input/output error; no version is read\n");
    EXPECT_EQ(entries(res.envblk), (std::vector<std::string>{"BBDVN=XX.XX.XX", "BBRCMD=???"}));
}

// A failed run ends at once with its message behind the wait message and
// leaves the block file exactly as the last write-back left it.
TEST(Filever, FailuresLeaveTheBlockAsItWas) {
    const std::string full = block({"PATH=C:\\"}, 24, 'z');
    const struct {
        const char* what;
        bool with_envblk;
        std::string envblk;
        std::vector<std::string> args;
        std::string out;
        int exit_code;
        std::string after;
    } cases[] = {
        {"no_room", true, full, {"bb:bios.bin"}, kWait + "Out of environment space\n", 3, full},
        {"no_block_file",
         false,
         "",
         {"bb:bios.bin"},
         kWait + "Environment segment not found\n",
         4,
         ""},
        {"empty_block_file",
         true,
         "",
         {"bb:bios.bin"},
         kWait + "Environment segment not found\n",
         4,
         ""},
        // The first argument's variables were written back before the
        // second ran out of room; the second's delete never reached the file.
        {"second_argument_no_room",
         true,
         block({}, 30, 'z'),
         {"b:bios.bin", "bb:bios.bin"},
         kWait + "\r" + kWait + "Out of environment space\n",
         3,
         block({"BDVN=1.00", "BRCMD=???"}, 30, 'z')},
    };
    for (const auto& c : cases) {
        blackbox::Run r;
        r.program = "filever";
        r.args = c.args;
        r.files = {{"bios.bin", kBios}};
        r.with_envblk = c.with_envblk;
        r.envblk = c.envblk;
        const blackbox::Result res = blackbox::run(r);
        EXPECT_EQ(res.exit_code, c.exit_code) << c.what;
        EXPECT_EQ(res.out, c.out) << c.what;
        EXPECT_EQ(res.envblk_exists, c.with_envblk) << c.what;
        EXPECT_EQ(res.envblk, c.after) << c.what;
    }
}

} // namespace
