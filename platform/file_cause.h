// SPDX-License-Identifier: MIT
// Naming the cause when a file a program was given cannot be used.
//
// A program reports its own failure in its own words, as it always has
// ("Cannot open file.", "ERROR: Invalid binary file"): those are the DOS
// build's messages, which batch files and tests rely on. On the host the
// calls below add one line on standard error that names the path, what is
// wrong and the system's reason (platform/host/host_warning.h):
//   imgbuild: keep.bin: cannot be written: Permission denied
// The dos binding prints nothing, so the DOS executables' output stays byte
// for byte as it was.
#ifndef FWKIT_PLATFORM_FILE_CAUSE_H
#define FWKIT_PLATFORM_FILE_CAUSE_H

#include <stdio.h>

// What could not be done with a file.
enum class FileAction : unsigned char {
    open,             // opening it for reading
    read,             // reading it
    open_for_writing, // writing it: it may not be written, or it is a directory
    create_beside,    // creating the new file beside it that is to replace it
    write,            // writing, flushing or syncing its new contents
    replace,          // the new file taking the old one's place
    lock,             // taking its lock (host)
    follow_link,      // following it, a symbolic link, to the file it names (host)
    examine,          // telling what is at its name now (host)
    changed,          // its name no longer holds what it held a moment ago (host)
    keep_mode,        // giving the new file the old one's permission bits or owner (host)
    protected_file,   // writing another user's file that the kernel protects (host)
};

// Names the cause of the failure of the file call just made on path (host:
// errno, which nothing may change in between). instead, where given, says
// what the program does instead ("it is passed over"). dos: nothing.
void file_cause(const char* path, FileAction action, const char* instead = nullptr);

// Names, straight after a read from file (opened on path) that gave fewer
// bytes than asked, why: the file is not a regular file (a directory), or
// the read failed. Nothing when neither is the case (the file is just that
// short). dos: nothing.
void file_stream_cause(const char* path, FILE* file, const char* instead = nullptr);

// Opens name for reading bytes, as fopen(name, "rb") does, but refuses a
// directory (host: EISDIR), as DOS does. nullptr on failure.
FILE* file_open_input(const char* name);

#endif
