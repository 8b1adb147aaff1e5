// Replacing a file by a new one built beside it, for writers that must never
// truncate or remove an existing file unless the new contents are complete:
// the new bytes go to a file created fresh (never one that exists already)
// in the old file's directory, which takes the old file's place at the end.
//
// The host binding uses stat, open with O_EXCL and rename, and follows
// symbolic links to the file they name; the dos binding uses INT 21h
// functions 3Dh/44h (open for writing, device check), 5Bh (create new
// file), 41h (delete) and 56h (rename).
#ifndef FWKIT_PLATFORM_FILE_REPLACE_H
#define FWKIT_PLATFORM_FILE_REPLACE_H

#include <stddef.h>
#include <stdio.h>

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
// finally names (so the links stay and their target is replaced). false
// when it does not fit.
bool file_final_name(const char* name, char* out, size_t size);

// Creates name as a new, empty file open for writing bytes. nullptr when
// anything of that name exists already (it is left untouched) or the file
// cannot be created.
FILE* file_create_new(const char* name);

// Writes what is buffered for file and closes it; on the host the data is
// also made durable (fsync) first, so a replacement that follows never puts
// a file whose bytes are still only in memory in the old one's place. false
// when any of it failed.
bool file_finish(FILE* file);

// Makes the file from take the place of the file to (which need not exist),
// with to's permission bits. false when that failed; then to is unchanged
// and from still exists.
bool file_replace(const char* from, const char* to);

// Removes the file name; a failure is ignored.
void file_remove(const char* name);

#endif
