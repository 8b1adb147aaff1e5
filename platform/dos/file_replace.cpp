// SPDX-License-Identifier: MIT
// DOS binding of platform/file_replace.h. DOS cannot rename onto an existing
// file, so the old file is first renamed aside, then the new one takes its
// name, and only then is the old one deleted; a failed step puts the old
// file back.
#include "platform/file_replace.h"
#include "platform/file_replace_steps.h"

#include "platform/dos/dos.h"

namespace {

const uint16_t kFileNotFound = 2;
const uint8_t kWriteOnly = 1; // INT 21h 3Dh access mode

} // namespace

FileKind file_kind(const char* name) {
    // Opened for writing, never for reading: DOS refuses a read-only file or
    // a directory here, as a write in place would be refused.
    uint16_t handle, err;
    if (!dos_open(name, kWriteOnly, &handle, &err))
        return err == kFileNotFound ? FileKind::absent : FileKind::refused;
    bool device = dos_is_device(handle);
    dos_close(handle);
    return device ? FileKind::device : FileKind::regular;
}

bool file_write_whole(const char* name, WriteContentsFn write_contents, void* context,
                      FileKind* found, FileAction* failed) {
    return file_write_target(name, write_contents, context, found, failed);
}

namespace {

// Creates name as a new, empty file open for writing bytes; nullptr when
// anything of that name exists already (it is left untouched).
FILE* create_new(const char* name) {
    // INT 21h 5Bh fails when anything of that name exists; the new empty
    // file is then opened as a stream (DOS runs nothing in between).
    uint16_t handle, error;
    if (!dos_create_new(name, &handle, &error))
        return nullptr;
    dos_close(handle);
    return fopen(name, "wb");
}

// Makes the file from take the place of the file to (which need not exist).
// false when that failed; then to is unchanged and from still exists.
bool take_place(const char* from, const char* to) {
    // Rename the old file aside under the first name that is free (a rename
    // onto an existing file fails, so a file of the user's is never touched),
    // give the new one its name, then delete the old one.
    char aside[128];
    uint16_t err = kFileNotFound;
    bool had_old = false;
    for (int k = 0; k < kTempCandidates && !had_old; ++k) {
        if (!temp_name_beside(to, kOldFileStem, k, aside, sizeof aside))
            continue;
        had_old = dos_rename(to, aside, &err);
        if (!had_old && err == kFileNotFound)
            break; // there is no old file
    }
    if (!had_old && err != kFileNotFound)
        return false;
    if (!dos_rename(from, to, &err)) {
        if (had_old)
            dos_rename(aside, to, &err);
        return false;
    }
    if (had_old)
        dos_delete(aside, &err);
    return true;
}

// Room for the new file's name beside the target (as long as the names a
// script may give).
char temp[1024];

} // namespace

bool file_replace_new(const char* target, WriteContentsFn write_contents, void* context,
                      FileAction* failed) {
    // The first candidate that can be created afresh; a file of the user's
    // that carries one of the names is passed by, never opened.
    for (int k = 0; k < kTempCandidates; ++k) {
        if (!temp_name_beside(target, kNewFileStem, k, temp, sizeof temp))
            continue;
        FILE* file = create_new(temp);
        if (!file)
            continue;
        bool written = write_contents(file, context);
        written = fclose(file) == 0 && written;
        *failed = FileAction::write;
        if (written) {
            if (take_place(temp, target))
                return true;
            *failed = FileAction::replace;
        }
        uint16_t err;
        dos_delete(temp, &err);
        return false;
    }
    *failed = FileAction::create_beside;
    return false;
}
