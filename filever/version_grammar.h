// SPDX-License-Identifier: MIT
// The version grammar: find_version recognises a version in a marker text
// (all numbers hexadecimal), compare_versions orders two.
#ifndef FWKIT_FILEVER_VERSION_GRAMMAR_H
#define FWKIT_FILEVER_VERSION_GRAMMAR_H

#include <stddef.h>
#include <stdint.h>

// Longest texts kept, without their NUL; longer ones are cut to these.
enum : size_t {
    kVersionWordMax = 19, // a word after VERSION (the rest of the word is skipped)
    kVersionTextMax = 29, // Version::text (the numbers are read from the whole text)
};

struct Version {
    char text[kVersionTextMax + 1]; // the version text as recognised
    uint16_t major;
    uint16_t minor;
    uint16_t engineering; // 100h when the text has only two numbers
};

// True and *version filled when text holds a version, else false and
// *version unchanged. Upper-cases text in place.
bool find_version(char* text, Version* version);

// True and *version filled when text begins with a version of two or three
// numbers. Removes trailing ", \t\n\r" from text in place in any case.
bool starts_with_version(char* text, Version* version);

// 1 when a is the higher version, -1 when the lower, 0 when equal.
int compare_versions(const Version& a, const Version& b);

#endif
