// SPDX-License-Identifier: MIT
// Files of a fuzz target's own, reached with POSIX calls: the targets that
// stand in for fopen (-Wl,--wrap=fopen) read past their own model this way.
#ifndef FWKIT_FUZZ_SUPPORT_PRIVATE_FILES_H
#define FWKIT_FUZZ_SUPPORT_PRIVATE_FILES_H

#include <string>

// A new directory below TMPDIR (run-target.sh points it into the run's work
// folder), named <tag>-XXXXXX and removed with all it holds when the target
// ends. Aborts when it cannot be made.
std::string make_private_dir(const char* tag);

// The whole contents of a file into *bytes; false (and *bytes empty) when it
// cannot be opened.
bool read_whole_file(const std::string& path, std::string* bytes);

#endif
