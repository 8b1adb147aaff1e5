// SPDX-License-Identifier: MIT
// The host's one way of replacing a whole file (imgbuild's OUTPUT, the
// environment block file, nvram.bin): the new contents go to a new file of
// the target's directory with a short name of its own, created exclusively
// (so it never takes a name in use, and it fits wherever the target's name
// fits). It keeps the old file's permission bits (and owner where the system
// lets it), is written and synced (fsync) before it is renamed over the
// target, and the directory is synced after the rename. A replacement that
// fails leaves the old file as it was and removes the new one. The callers
// have followed the target's links already (follow_links of
// platform/host/host_file.h), so a link stays a link and now leads to the
// new contents; the target's own name is never followed here: a link or
// other file put there since, or an old file that is no longer the one
// examined at the start, fails the replacement (FileAction::changed).
#ifndef FWKIT_PLATFORM_HOST_FILE_REPLACEMENT_H
#define FWKIT_PLATFORM_HOST_FILE_REPLACEMENT_H

#include <functional>
#include <string>

#include "platform/file_cause.h"

struct ReplacementFailure {
    // examine, changed, create_beside, keep_mode, write, lock or replace
    FileAction step;
    int error; // the system's errno (0: none to name)
};

struct Replacement {
    // The k-th name to try for the new file (0 <= k < tries), a name in the
    // directory; false to pass over candidate k.
    std::function<bool(int k, std::string* name)> temp_name;
    int tries;
    // Where every candidate is taken (by files of the user's, or left by runs
    // that were killed), names of its own (random_short_name) are tried
    // next, after a line that names the first file in the way.
    bool own_names_after = false;
    // The directory as the messages name it (a path).
    std::string dir;
    // Writes the new contents to the new file; false with errno set.
    std::function<bool(int fd)> write;
    // Where given, the new file is locked (flock LOCK_EX) before it takes the
    // target's place and kept open and locked: *kept_fd then holds it.
    int* kept_fd = nullptr;
    // The permission bits of a new file where there is no old one (less the
    // umask).
    int new_mode = 0666;
};

// Replaces name, a regular file of the directory dir_fd or no file yet, as
// above. SIGINT, SIGTERM and SIGHUP that end the program while the new file
// exists remove it first (platform/host/new_file_guard.h); a new file that
// cannot be removed after a failure is named on standard error. Every result of the system's calls
// is checked: only ENOENT means that there is no old file, and a failure to keep its permission
// bits fails the replacement. False with *failure when it failed.
bool replace_file(int dir_fd, const char* name, const Replacement& how,
                  ReplacementFailure* failure);

// Eight lower-case letters and digits ("fw" and six random ones): a name
// that no file of a directory is expected to have.
std::string random_short_name();

#endif
