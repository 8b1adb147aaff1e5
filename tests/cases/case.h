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
    int exit_code = 0;
    std::vector<File> expect_files; // files the run must leave, byte for byte
    Where where = Where::both;
};

// "\n" -> "\r\n": the bytes of a text written through the DOS C library.
std::string dos_text(const std::string& host_text);

} // namespace cases

#endif
