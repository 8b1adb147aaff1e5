// SPDX-License-Identifier: MIT
// Bad input, one row each: paths that are missing, unreadable, write-only
// or directories, for INPUT and for OUTPUT; OUTPUT to a full device and to
// a full file system; scripts with NUL bytes, bytes above 127, over-long
// tokens and lines. Each row gives the messages and the exit code, and
// every run starts with an existing output file, old.bin, that it must leave
// byte for byte as it was (its listing of the directory afterwards is
// exact). The runs are made as an unprivileged user, so modes hold.
#include <gtest/gtest.h>

#include "imgbuild/tests/imgbuild_case.h"
#include "tests/case_name.h"

namespace imgbuild_test {
namespace {

const std::string kOld = std::string(4096, 'o') + "old image";
const char kOutputOld[] = "OUTPUT \"old.bin\"\n";

DirCase row(std::string name, std::string script, std::vector<ModeFile> extra, int exit_code,
            std::string err) {
    DirCase c;
    c.name = std::move(name);
    c.script = std::move(script);
    c.given = {{"old.bin", kOld}};
    c.files = {{"old.bin", kOld}};
    for (const ModeFile& f : extra) {
        c.given.push_back(f);
        c.files[f.name] = f.directory ? kDirectory : f.bytes;
    }
    c.exit_code = exit_code;
    c.err = std::move(err);
    return c;
}

std::vector<DirCase> bad_input_rows() {
    const std::string read = "cannot be opened", write = "cannot be written";
    const std::string no_temp = "no new file can be created beside it";
    const std::string no_end = "cannot be written to the end";
    const std::string enoent = "No such file or directory", eacces = "Permission denied",
                      eisdir = "Is a directory";
    const std::string open_1 = fatal_on(1, "Cannot open file.");
    const std::string open_2 = fatal_on(2, "Cannot open file.");
    const ModeFile sub = {"sub", "", 0755, true};
    const ModeFile unreadable = {"in.bin", "data", 0000};
    const ModeFile write_only = {"in.bin", "data", 0200};
    const std::string input = std::string("INPUT BIN \"in.bin\"\n") + kOutputOld;
    std::vector<DirCase> rows = {
        // INPUT
        row("INPUT of a missing file", input, {}, 255, cause("in.bin", read, enoent) + open_1),
        row("INPUT of an unreadable file", input, {unreadable}, 255,
            cause("in.bin", read, eacces) + open_1),
        row("INPUT of a write-only file", input, {write_only}, 255,
            cause("in.bin", read, eacces) + open_1),
        row("INPUT BIN of a directory", std::string("INPUT BIN \"sub\"\n") + kOutputOld, {sub}, 255,
            cause("sub", read, eisdir) + open_1),
        row("INPUT EXE of a directory", std::string("INPUT EXE \"sub\"\n") + kOutputOld, {sub}, 255,
            cause("sub", read, eisdir) + open_1),
        // OUTPUT
        row("OUTPUT into a missing directory", "OUTPUT \"no/such/o.bin\"\n", {}, 255,
            cause("no/such/o.bin", no_temp, enoent) + open_1),
        row("OUTPUT over an unreadable, unwritable file", "BUFFER 0 1\nOUTPUT \"x.bin\"\n",
            {{"x.bin", "mine", 0000}}, 255, cause("x.bin", write, eacces) + open_2),
        row("OUTPUT over a read-only file", "BUFFER 0 1\nOUTPUT \"x.bin\"\n",
            {{"x.bin", "mine", 0444}}, 255, cause("x.bin", write, eacces) + open_2),
        row("OUTPUT onto a directory", "BUFFER 0 1\nOUTPUT \"sub\"\n", {sub}, 255,
            cause("sub", write, eisdir) + open_2),
        row("OUTPUT to /dev/full", std::string("BUFFER 0 1\nOUTPUT \"/dev/full\"\n") + kOutputOld,
            {}, 255,
            cause("/dev/full", no_end, "No space left on device") +
                fatal_on(2, "Cannot write file")),
        // Scripts
        row("a NUL byte", std::string("BUFFER 0 1\n\0\n", 13) + kOutputOld, {}, 1,
            "flex scanner jammed\n"),
        row("a byte above 127", std::string("BUFFER 0 1\n\xff\n") + kOutputOld, {}, 1,
            "flex scanner jammed\n"),
        row("a 300-character word", std::string(300, 'w') + "\n" + kOutputOld, {}, 1,
            "flex input buffer overflowed\n"),
        row("a 300-character file name", "OUTPUT \"" + std::string(300, 'n') + "\"\n", {}, 1,
            "flex input buffer overflowed\n"),
        row("a 300-character comment", ";" + std::string(299, 'c') + "\n" + kOutputOld, {}, 1,
            "flex input buffer overflowed\n"),
        row(
            "a 10000-character line of short words",
            [] {
                std::string line;
                while (line.size() < 10000)
                    line += "ab ";
                return line + "\n";
            }(),
            {}, 0, "syntax error on line 1\n"),
    };
    // OUTPUT over the write-only old file replaces it (mode kept); cut
    // short by a full file system it stays.
    DirCase replaced = row("OUTPUT over a write-only file replaces it",
                           "BUFFER 0 2\nMOV 0 WORD 0x4241\nOUTPUT \"old.bin\"\n", {}, 0, "");
    replaced.given[0].mode = 0200;
    replaced.files["old.bin"] = "AB";
    rows.push_back(replaced);
    DirCase full = row(
        "OUTPUT to a full file system", std::string("MOV 0xE0000 - 0xFFFFF BYTE 1\n") + kOutputOld,
        {}, 255, cause("old.bin", no_end, "File too large") + fatal_on(2, "Cannot write file"));
    full.limit = {RLIMIT_FSIZE, 65536};
    rows.push_back(full);
    return rows;
}

class PathScriptOrFullDisk : public testing::TestWithParam<DirCase> {};

TEST_P(PathScriptOrFullDisk, EndsAsDescribed) {
    check_in_dir(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ImgbuildBadInput, PathScriptOrFullDisk,
                         testing::ValuesIn(bad_input_rows()), case_name<DirCase>);

} // namespace
} // namespace imgbuild_test
