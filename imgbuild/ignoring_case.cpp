// SPDX-License-Identifier: MIT
#include "imgbuild/ignoring_case.h"

#include <ctype.h>

int compare_ignoring_case(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int x = tolower(static_cast<unsigned char>(*a));
        int y = tolower(static_cast<unsigned char>(*b));
        // "ab" against "ABC" stops at 0 - 'c', below 0; equal strings stop at their shared
        // terminator with 0.
        if (x != y || x == 0)
            return x - y;
    }
}
