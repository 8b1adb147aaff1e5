// SPDX-License-Identifier: MIT
// Script words and DOS file names compare without regard to letter case.
#ifndef FWKIT_IMGBUILD_IGNORING_CASE_H
#define FWKIT_IMGBUILD_IGNORING_CASE_H

// Less than, equal to or greater than 0 as a sorts before, with or after b,
// letters taken as lower case.
int compare_ignoring_case(const char* a, const char* b);

#endif
