// SPDX-License-Identifier: MIT
// Writing a whole file so that an existing file is replaced only by a
// complete new one: the new bytes go to a file created fresh (never one that
// exists already) in the old file's directory, which takes the old file's
// place at the end. A failure leaves an old file as it was and leaves no new
// file behind. Devices (which cannot be replaced) are written in place.
//
// The host binding follows symbolic links to the file they name; the dos
// binding uses INT 21h functions 3Dh/44h (open for writing, device check).
// Both share the steps of platform/file_replace_steps.h.
#ifndef FWKIT_PLATFORM_FILE_REPLACE_H
#define FWKIT_PLATFORM_FILE_REPLACE_H

#include <stdio.h>

#include "platform/file_cause.h"

// What a writer finds at the name it is to write.
enum class FileKind {
    absent,  // no file of that name: a new one may take it
    regular, // a plain file that may be opened for writing
    device,  // a device or FIFO (host: /dev/full; DOS: NUL, PRN): written in place
    refused, // a file that may not be written, a directory, or a name that
             // cannot be examined or followed
};

// Writes the new contents to file; false when not all of them could be
// written.
using WriteContentsFn = bool (*)(FILE* file, void* context);

// Writes name whole with the contents that write_contents writes. On the host
// name's symbolic links are followed as the kernel follows them for this
// process (the links stay and their target is replaced). A device is opened
// and written in place; a regular file, or no file yet, is replaced: the new
// file is created fresh under the first free temporary name beside it
// (IMGBUILD.$$$, then IMGBUILD.$$1 to IMGBUILD.$$9, none that is the
// target's own name; on the host then names of its own), written, made
// durable (host: fsync), and then takes the target's place with the target's
// permission bits.
//
// True when done. Otherwise *found says what was at the name, *failed which
// step failed (FileAction::follow_link, open_for_writing, create_beside,
// write or replace; on the host also examine, changed, keep_mode and
// protected_file), and the cause has been named (platform/file_cause.h):
// the target is as it was and the new file is gone. The host binding never
// follows a link at the target's own name once its links are followed: one
// found there fails as changed.
//
// The host replacement is the host's one file replacement
// (platform/host/file_replacement.h): stat, openat with O_EXCL, fsync,
// rename, and a sync of the directory. The dos binding uses INT 21h
// functions 5Bh (create new file), 41h (delete) and 56h (rename).
bool file_write_whole(const char* name, WriteContentsFn write_contents, void* context,
                      FileKind* found, FileAction* failed);

#endif
