// SPDX-License-Identifier: MIT
// The printf engine of the DOS C library: formats into a sink, one byte at
// a time. Flags - 0 + blank #, width and precision (also *), the lengths
// h hh l z t (32 bits or less here) and ll j (64 bits), conversions d i u x X o c s p %.
#ifndef FWKIT_PLATFORM_DOS_LIBC_FORMAT_H
#define FWKIT_PLATFORM_DOS_LIBC_FORMAT_H

#include <stdarg.h>

struct FormatSink {
    void (*put)(FormatSink* self, char c);
};

// Returns the number of bytes produced.
int format_to(FormatSink* sink, const char* fmt, va_list ap);

#endif
