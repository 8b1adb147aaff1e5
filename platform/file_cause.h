// Opening an input file, and naming the cause when a file cannot be used.
//
// A program reports its own failure ("Cannot open file.") as it always has;
// on the host, file_cause adds one line on standard error before it that
// names the path, what could not be done and the system's reason:
//   imgbuild: keep.bin: cannot be written: Permission denied
// The dos binding prints nothing, so the DOS executables' output stays byte
// for byte as it was.
#ifndef FWKIT_PLATFORM_FILE_CAUSE_H
#define FWKIT_PLATFORM_FILE_CAUSE_H

#include <stdio.h>

enum class FileAction : unsigned char {
    open_for_reading, // opening an input file
    open_for_writing, // an output file that may not be written, or a directory
    create_beside,    // creating the temporary file beside an output file
    write,            // writing, flushing or syncing an output file
    replace,          // the new file taking the old one's place
};

// Opens name for reading bytes, as fopen(name, "rb") does, but refuses a
// directory (host: EISDIR), as DOS does. nullptr on failure.
FILE* file_open_input(const char* name);

// Names the cause of the failure of the file call made just before (host:
// errno, which nothing may change in between) for path. dos: nothing.
void file_cause(const char* path, FileAction action);

#endif
