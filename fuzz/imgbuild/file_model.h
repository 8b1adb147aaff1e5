// SPDX-License-Identifier: MIT
// The files an imgbuild run sees, kept apart from the real file system: while
// a trapped run is active, every fopen (linked with -Wl,--wrap=fopen) and the
// file replacement of platform/file_replace.h go to a flat table of names,
// each stored as a file of one private temporary directory (only the files
// in which libFuzzer saves a finding's input go to their real place). Files may be
// unreadable (mode 0200) or read-only (0400) as for an unprivileged user, and
// a write budget stands for a disk that fills up.
#ifndef FWKIT_FUZZ_IMGBUILD_FILE_MODEL_H
#define FWKIT_FUZZ_IMGBUILD_FILE_MODEL_H

#include <cstddef>
#include <map>
#include <set>
#include <string>

struct ModelFile {
    std::string bytes;
    bool unreadable = false; // opens for reading fail (EACCES)
    bool read_only = false;  // opens for writing fail (EACCES)
};

using ModelFiles = std::map<std::string, ModelFile>;

// Empties the table, then stores files; at most write_budget bytes can be
// written from then on (ENOSPC after that).
void file_model_reset(const ModelFiles& files, size_t write_budget);

// The table as the run left it. Closes every file the run left open first.
ModelFiles file_model_contents();

// Names replaced through file_write_whole since the reset.
const std::set<std::string>& file_model_replaced();

#endif
