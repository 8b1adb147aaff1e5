// SPDX-License-Identifier: MIT
#include "imgbuild/tests/imgbuild_case.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

namespace imgbuild_test {

// Turns a case described as data into a black-box run of imgbuild and compares what the run leaves
// behind with what the case demands. Both check functions build a job, hand it to the runner, and
// then compare the exit code, both output streams and a listing of the run's directory. They
// differ in setup: one passes its given files along as plain contents, the other creates them
// itself with permission bits. The string helpers build the texts that cases expect.
const std::string kDirectory = "<directory>";

const std::string kBanner = "IMGBUILD  Revision:   1.4  \n";

std::string bytes_of(std::initializer_list<int> values) {
    std::string s;
    // The cast keeps the low eight bits, so 0xFA becomes one byte even where char is signed, and a
    // 0 is stored like other values.
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

std::string alloc_lines(long size, unsigned long first, unsigned long last) {
    // Large enough for 64-bit values: 66 fixed characters and at most 52 for the three numbers.
    char text[160];
    std::snprintf(text, sizeof text,
                  "Allocating buffer of %ld bytes.\nBuffer corresponds to 0x%lx through 0x%lx.\n",
                  size, first, last);
    return text;
}

std::string fatal_on(int line, const std::string& message) {
    return "FATAL ERROR on line " + std::to_string(line) + ": " + message + "\n";
}

std::string cause(const std::string& path, const std::string& what, const std::string& reason) {
    return "imgbuild: " + path + ": " + what + ": " + reason + "\n";
}

std::string default_alloc() {
    // The last address is inclusive: 0xFFFFF - 0xE0000 + 1 = 0x20000 = 131072.
    return alloc_lines(131072, 0xE0000, 0xFFFFF);
}

namespace {

Files listing(const std::string& dir) {
    Files found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        found[entry.path().filename().string()] =
            entry.is_directory() ? kDirectory
                                 : blackbox::read_file_whatever_its_mode(entry.path().string());
    return found;
}

// Reports each expected file that is missing or differs, and each file found
// that is not expected.
void expect_files(const Files& found, const Files& expected) {
    for (const auto& [name, bytes] : expected) {
        auto it = found.find(name);
        if (it == found.end())
            ADD_FAILURE() << "missing file " << name;
        else
            EXPECT_TRUE(it->second == bytes) << "file " << name << " differs: " << it->second.size()
                                             << " bytes, expected " << bytes.size();
    }
    for (const auto& [name, bytes] : found)
        EXPECT_TRUE(expected.count(name)) << "unexpected file " << name;
}

} // namespace

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

void PrintTo(const DirCase& c, std::ostream* os) {
    *os << c.name;
}

void check(const Case& c) {
    blackbox::Run job;
    job.program = "imgbuild";
    job.args = c.args;
    job.stdin_data = c.script;
    for (const auto& [name, bytes] : c.given)
        job.files.emplace_back(name, bytes);
    blackbox::Result r = blackbox::run(job);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, c.out);
    // Starting from the given files makes an untouched input part of the expectation; an entry of
    // the same name in c.files replaces its bytes.
    Files expected = c.given;
    for (const auto& [name, bytes] : c.files)
        expected[name] = bytes;
    expect_files(listing(r.dir), expected);
}

void check_in_dir(const DirCase& c) {
    blackbox::Run job;
    job.program = "imgbuild";
    job.args = c.args;
    job.stdin_data = c.script;
    job.unprivileged = true;
    job.limit = c.limit;
    job.prepare = [&c](const std::string& dir) {
        for (const ModeFile& f : c.given) {
            const std::string path = dir + "/" + f.name;
            if (f.directory)
                std::filesystem::create_directory(path);
            else
                blackbox::write_file(path, f.bytes);
            // The mode is set after the write, so a read-only mode cannot block it and the umask
            // does not alter the result.
            chmod(path.c_str(), f.mode);
        }
    };
    blackbox::Result r = blackbox::run(job);
    // A negative exit code ends the check here, before the comparisons.
    ASSERT_GE(r.exit_code, 0) << "signal " << r.term_signal;
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, c.out);
    // Given files are not merged in here: those that remain must be listed again, directories as
    // kDirectory.
    expect_files(listing(r.dir), c.files);
}

} // namespace imgbuild_test
