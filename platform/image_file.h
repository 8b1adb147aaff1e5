// Image files that a program reads to the end (filever's version scan).
//
// The host binding names on standard error, in one line, a file that cannot
// be opened and a directory in a file's place (which opens on the host but
// holds no bytes), with the system's reason; what the program does next is
// the same as without the line. The dos binding says nothing: a DOS program
// of the kit passes over a file that does not open without a word.
#ifndef FWKIT_PLATFORM_IMAGE_FILE_H
#define FWKIT_PLATFORM_IMAGE_FILE_H

#include <stdio.h>

// The file opened for reading in binary mode, or nullptr.
FILE* image_file_open(const char* path);

#endif
