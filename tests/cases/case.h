// SPDX-License-Identifier: MIT
// One case table drives the black-box tests of both builds: a case is run
// on the host by tests/cases/host_backend.h and under DOSBox by
// tests/dos/dos_backend.h, wherever the behaviour is the same.
//
// Expected output is written with the host's line ends ("\n"); the DOS
// backend expects each '\n' as CR LF, which is what the DOS build's text
// mode writes on standard output and standard error.
#ifndef FWKIT_TESTS_CASES_CASE_H
#define FWKIT_TESTS_CASES_CASE_H

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace cases {

enum class Where { both, host_only, dos_only };

struct File {
    std::string name; // 8.3, as DOS can name it
    std::string bytes;
};

struct Case {
    std::string name;
    std::string program; // "lvlshow"
    std::vector<std::string> args;
    std::vector<std::string> env; // NAME=value (upper-case names: DOS's SET)
    std::string stdin_data;
    std::vector<File> files;        // placed in the working directory
    std::string out;                // expected standard output
    std::optional<std::string> err; // expected standard error; unset: not compared
    std::string stdout_path;        // host: standard output to this file (/dev/full)
    int exit_code = 0;
    std::vector<File> expect_files;        // files the run must leave, byte for byte
    std::vector<std::string> absent_files; // names the run must not leave behind
    Where where = Where::both;

    // The environment channel. With parent_env the program runs as a direct
    // child of a command interpreter whose block holds its own entries
    // (kBaseBlock on the host, the shell's under DOS), then `env`, then
    // `parent_before`; its own environment holds env and parent_before too.
    // parent_after is the list behind the interpreter's own entries after the
    // run, in order. (Standard error is not captured on DOS in this mode.)
    bool parent_env = false;
    std::vector<std::string> parent_before;
    std::vector<std::string> parent_after;
};

// A case with its name, program and arguments; the rest is set field by field.
Case make_case(std::string name, std::string program, std::vector<std::string> args = {});

// The host's stand-in for the DOS shell's block: DOSBox's entries and size.
extern const std::vector<std::string> kBaseBlock;
constexpr size_t kBaseBlockSize = 1088;

// gtest names a case by its name.
inline void PrintTo(const Case& c, std::ostream* os) {
    *os << c.program << "/" << c.name;
}

// "\n" -> "\r\n": the bytes of a text written through the DOS C library.
std::string dos_text(const std::string& host_text);

} // namespace cases

#endif
