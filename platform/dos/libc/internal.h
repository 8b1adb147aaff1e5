// SPDX-License-Identifier: MIT
// Pieces shared inside the DOS C library.
#ifndef FWKIT_PLATFORM_DOS_LIBC_INTERNAL_H
#define FWKIT_PLATFORM_DOS_LIBC_INTERNAL_H

#include <stdint.h>

// Set by the stdio module once a stream has buffered output; exit calls it.
extern void (*__dos_stdio_flush)();

// errno of the library (glibc's numbers, so that texts match the host's).
extern int __dos_errno;
// Sets __dos_errno from a DOS error code.
void __dos_set_errno(uint16_t dos_error);

#endif
