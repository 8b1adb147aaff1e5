// SPDX-License-Identifier: MIT
// Replacing a file by a new one built beside it, for writers that must never
// truncate or remove an existing file unless the new contents are complete:
// the new bytes go to a file created fresh (never one that exists already)
// in the old file's directory, which takes the old file's place at the end.
//
// The host binding follows symbolic links to the file they name; the dos
// binding uses INT 21h functions 3Dh/44h (open for writing, device check).
#ifndef FWKIT_PLATFORM_FILE_REPLACE_H
#define FWKIT_PLATFORM_FILE_REPLACE_H

#include <stddef.h>
#include <stdio.h>

#include "platform/file_cause.h"

// What a writer finds at the name it is to write.
enum class FileKind {
    absent,  // no file of that name: a new one may take it
    regular, // a plain file that may be opened for writing
    device,  // a device or FIFO (host: /dev/full; DOS: NUL, PRN): written in place
    refused, // a file that may not be written, a directory, or a name that
             // cannot be examined
};

// Examines name without opening it for reading and without changing it.
FileKind file_kind(const char* name);

// The name that a replacement of name must replace, into out (size bytes):
// name itself, or on the host the file that a chain of symbolic links
// finally names, followed as the kernel follows them for this process (so
// the links stay and their target is replaced). false, with errno, when the
// kernel refuses to follow a link (the cause: FileAction::follow_link) or the
// name does not fit.
bool file_final_name(const char* name, char* out, size_t size);

// The k-th candidate for the new file beside target (a name of target's
// directory, as a path like target's) into out (size bytes); false to pass
// over candidate k.
using TempNameFn = bool (*)(const char* target, int k, char* out, size_t size);

// Writes the new contents to file; false when not all of them could be
// written.
using WriteContentsFn = bool (*)(FILE* file, void* context);

// Replaces target (a regular file, or no file yet; its links already
// followed) by a new file whose contents write_contents writes: the new file
// is created fresh (never a file that exists already) under the first free
// name of the candidates temp_name gives (k from 0 to candidates - 1),
// written, made durable (host: fsync), and then takes target's place with
// target's permission bits. True when done. Otherwise *failed says which step
// failed (FileAction::create_beside, write or replace; on the host also
// examine, changed and keep_mode) with errno still set for file_cause; target
// is then as it was and the new file is gone. The host binding never follows
// a link at target's own name: one found there (it was none when the name was
// resolved) fails as changed.
//
// The host binding is the host's one file replacement
// (platform/host/file_replacement.h): stat, openat with O_EXCL, fsync,
// rename, and a sync of the directory. The dos binding uses INT 21h
// functions 5Bh (create new file), 41h (delete) and 56h (rename).
bool file_replace_with(const char* target, TempNameFn temp_name, int candidates,
                       WriteContentsFn write_contents, void* context, FileAction* failed);

#endif
