// SPDX-License-Identifier: MIT
// What-strings: texts that begin with the marker "@(#)", kept in a program's
// executable so that a search of the file finds its version and notice
// (filever finds them so, in any file, its own included). A program's banner
// prints its what-strings without the marker and the blanks behind it.
#ifndef FWKIT_BANNER_WHAT_STRING_H
#define FWKIT_BANNER_WHAT_STRING_H

#include <stddef.h>
#include <stdio.h>

#include "banner/makers_notice.h"

// A program's two what-strings, defined by the program (filever, flashinv,
// lvlshow, ucload): its name and version, and the maker's notice. Its
// version text (banner/version_text.cpp) prints them.
extern const char kWhatString[];
extern const char kCopyrightString[];

// The marker's length. The marker itself is not spelled out here: as a
// string of its own it would be one more (empty) what-string in every
// executable.
inline constexpr size_t kWhatMarkerLength = 4;

// The text of a what-string (which begins with the marker), then a line end.
inline void print_what_text(FILE* to, const char* what_string) {
    const char* text = what_string + kWhatMarkerLength;
    while (*text == ' ')
        text++;
    fputs(text, to);
    fputc('\n', to);
}

#endif
