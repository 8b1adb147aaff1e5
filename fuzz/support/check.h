// SPDX-License-Identifier: MIT
// A finding of a fuzz target's own oracle: the broken property on standard
// error, then abort(), which libFuzzer reports as a crash with its input.
#ifndef FWKIT_FUZZ_SUPPORT_CHECK_H
#define FWKIT_FUZZ_SUPPORT_CHECK_H

#include <cstdio>
#include <cstdlib>

inline void fuzz_check(bool ok, const char* property) {
    if (ok)
        return;
    std::fprintf(stderr, "fuzz property broken: %s\n", property);
    std::abort();
}

#endif
