// SPDX-License-Identifier: MIT
// The host's one way of replacing a whole file (imgbuild's OUTPUT, the
// environment block file, nvram.bin): the new contents go to a new file of
// the target's directory with a short name of its own, created exclusively
// (so it never takes a name in use, and it fits wherever the target's name
// fits). It keeps the old file's permission bits (and owner where the system
// lets it), is written and synced (fsync) before it is renamed over the
// target, and the directory is synced after the rename. A replacement that
// fails leaves the old file as it was and removes the new one. The callers
// have followed the target's links already, so a link stays a link and now
// leads to the new contents.
#ifndef FWKIT_PLATFORM_HOST_FILE_REPLACEMENT_H
#define FWKIT_PLATFORM_HOST_FILE_REPLACEMENT_H

#include <functional>
#include <string>

#include "platform/file_cause.h"

struct ReplacementFailure {
    FileAction step; // create_beside, write, lock or replace
    int error;       // the system's errno
};

struct Replacement {
    // The k-th name to try for the new file (0 <= k < tries), a name in the
    // directory; false to pass over candidate k.
    std::function<bool(int k, std::string* name)> temp_name;
    int tries;
    // Writes the new contents to the new file; false with errno set.
    std::function<bool(int fd)> write;
    // Where given, the new file is locked (flock LOCK_EX) before it takes the
    // target's place and kept open and locked: *kept_fd then holds it.
    int* kept_fd = nullptr;
};

// Replaces name, a regular file of the directory dir_fd or no file yet, as
// above. False with *failure when it failed.
bool replace_file(int dir_fd, const char* name, const Replacement& how,
                  ReplacementFailure* failure);

// Eight lower-case letters and digits ("fw" and six random ones): a name
// that no file of a directory is expected to have.
std::string random_short_name();

#endif
