// SPDX-License-Identifier: MIT
// strerror and perror of the DOS C library. DOS error codes are mapped to
// the errno numbers and texts of the host's C library, so that a message
// such as "ZOK.BIN: No such file or directory" reads the same on both.
#include <stdio.h>
#include <string.h>

#include "platform/dos/libc/internal.h"

int __dos_errno;

namespace {

struct ErrnoText {
    int number;
    const char* text;
};

const ErrnoText kTexts[] = {
    {2, "No such file or directory"}, {5, "Input/output error"}, {9, "Bad file descriptor"},
    {12, "Cannot allocate memory"},   {13, "Permission denied"}, {17, "File exists"},
    {19, "No such device"},           {22, "Invalid argument"},  {24, "Too many open files"},
    {28, "No space left on device"},
};

} // namespace

void __dos_set_errno(uint16_t dos_error) {
    switch (dos_error) {
    case 2: // file not found
    case 3: // path not found
    case 0x12:
        __dos_errno = 2;
        break;
    case 4:
        __dos_errno = 24;
        break;
    case 5: // access denied
    case 0x20:
    case 0x21:
        __dos_errno = 13;
        break;
    case 6:
        __dos_errno = 9;
        break;
    case 8:
        __dos_errno = 12;
        break;
    case 0x0F:
        __dos_errno = 19;
        break;
    case 0x50:
        __dos_errno = 17;
        break;
    default:
        __dos_errno = 22;
        break;
    }
}

char* strerror(int errnum) {
    for (const ErrnoText& t : kTexts)
        if (t.number == errnum)
            return const_cast<char*>(t.text);
    static char unknown[24];
    snprintf(unknown, sizeof unknown, "Unknown error %d", errnum);
    return unknown;
}

void perror(const char* s) {
    if (s && *s)
        fprintf(stderr, "%s: %s\n", s, strerror(__dos_errno));
    else
        fprintf(stderr, "%s\n", strerror(__dos_errno));
}
