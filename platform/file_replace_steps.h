// SPDX-License-Identifier: MIT
// The steps that the bindings of platform/file_replace.h share: the
// temporary names beside a target, and the write of a target whose links are
// followed already (a device in place, any other file by replacement).
#ifndef FWKIT_PLATFORM_FILE_REPLACE_STEPS_H
#define FWKIT_PLATFORM_FILE_REPLACE_STEPS_H

#include <stddef.h>

#include "platform/file_replace.h"

// Candidates for a temporary name: STEM.$$$, then STEM.$$1 to STEM.$$9,
// valid short names on DOS as well.
const int kTempCandidates = 10;
const char kNewFileStem[] = "IMGBUILD"; // the new file of a replacement
const char kOldFileStem[] = "FWKOLD";   // DOS: the old file while the new one takes its name

// The length of path's directory part, its last '/', '\\' or ':' included.
size_t directory_length(const char* path);

// The k-th candidate (0 to kTempCandidates - 1) of stem beside path: path's
// directory part, then the name, into out (size bytes). false when it does
// not fit, or when it is path itself (in any case).
bool temp_name_beside(const char* path, const char* stem, int k, char* out, size_t size);

// Examines target without opening it for reading and without changing it.
// Each binding has its own.
FileKind file_kind(const char* target);

// Replaces target (a regular file, or no file yet) as file_write_whole
// describes; false with *failed and errno for file_cause. Each binding has
// its own.
bool file_replace_new(const char* target, WriteContentsFn write_contents, void* context,
                      FileAction* failed);

// file_write_whole for a target whose links are followed: examines it,
// writes a device in place and replaces any other file, and names the cause
// of a failure. Inline: each binding compiles it with its own file_kind and
// file_replace_new.
inline bool file_write_target(const char* target, WriteContentsFn write_contents, void* context,
                              FileKind* found, FileAction* failed) {
    *found = file_kind(target);
    switch (*found) {
    case FileKind::refused:
        *failed = FileAction::open_for_writing;
        break;
    case FileKind::device: {
        FILE* file = fopen(target, "wb");
        if (!file) {
            *failed = FileAction::open_for_writing;
            break;
        }
        bool ok = write_contents(file, context);
        ok = fclose(file) == 0 && ok; // a failed close: unflushed data
        if (ok)
            return true;
        *failed = FileAction::write;
        break;
    }
    case FileKind::absent:
    case FileKind::regular:
        if (file_replace_new(target, write_contents, context, failed))
            return true;
        break;
    }
    file_cause(target, *failed);
    return false;
}

#endif
