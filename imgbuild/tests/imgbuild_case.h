// SPDX-License-Identifier: MIT
// One black-box run of imgbuild described as data: the script on standard
// input, the files given beforehand, and everything the run must leave:
// exit code, standard output and error, and the files of the working
// directory afterwards (exactly those, so no temporary file may be left).
#ifndef FWKIT_IMGBUILD_TESTS_IMGBUILD_CASE_H
#define FWKIT_IMGBUILD_TESTS_IMGBUILD_CASE_H

#include <sys/types.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/blackbox/runner.h"

namespace imgbuild_test {

using Files = std::map<std::string, std::string>;

struct Case {
    std::string name = "";
    std::string script = "";
    int exit_code = 0;
    std::string err = "";
    std::string out = "";
    std::vector<std::string> args = {};
    Files given = {};
    // Files after the run. Given files are expected unchanged unless listed
    // here; the directory holds nothing else.
    Files files = {};
};

// Runs the case and reports every difference (gtest expectations).
void check(const Case& c);

// A case as a failure names it: by its name.
void PrintTo(const Case& c, std::ostream* os);

// A file given to a DirCase with its permission bits, or a directory.
struct ModeFile {
    std::string name;
    std::string bytes;
    mode_t mode = 0644;
    bool directory = false;
};

// What a DirCase's listing shows for a directory.
extern const std::string kDirectory;

// A run where permissions matter: imgbuild runs in a fresh directory of its
// own, as an unprivileged user when the tests run as root (so that a file
// of mode 0200 cannot be read), optionally with one resource limit lowered
// (the signal of an exceeded file size ignored, so that writes just fail).
struct DirCase {
    std::string name = "";
    std::string script = "";
    std::vector<ModeFile> given = {};
    int exit_code = 0;
    std::string err = ""; // compared exactly
    std::string out = ""; // compared exactly
    Files files = {};     // the directory afterwards: exactly these files
    std::vector<std::string> args = {};
    blackbox::ResourceLimit limit = {};
};

// Runs the case and reports every difference (gtest expectations).
void check_in_dir(const DirCase& c);

void PrintTo(const DirCase& c, std::ostream* os);

// Bytes from a list of values.
std::string bytes_of(std::initializer_list<int> values);

// The report of a fatal error on line (message without its line end).
std::string fatal_on(int line, const std::string& message);

// The host's line that names a file's cause before a fatal error.
std::string cause(const std::string& path, const std::string& what, const std::string& reason);

// The verbose banner line.
extern const std::string kBanner;

// The two allocation lines for a window.
std::string alloc_lines(long size, unsigned long first, unsigned long last);

// The two allocation lines of the default window 0xE0000 to 0xFFFFF.
std::string default_alloc();

} // namespace imgbuild_test

#endif
