// SPDX-License-Identifier: MIT
// The 64-bit division helpers that GCC calls on i386 (libgcc is not
// available for -m16): shift-and-subtract, which needs only 64-bit shifts,
// compares and subtractions, all of which GCC expands inline.
#include <stdint.h>

namespace {

uint64_t divide(uint64_t n, uint64_t d, uint64_t* rem) {
    if (d == 0) { // as the hardware would: a fault is no better under DOS
        *rem = n;
        return ~uint64_t(0);
    }
    uint64_t q = 0, r = 0;
    for (int bit = 63; bit >= 0; --bit) {
        r = (r << 1) | ((n >> bit) & 1);
        if (r >= d) {
            r -= d;
            q |= uint64_t(1) << bit;
        }
    }
    *rem = r;
    return q;
}

uint64_t magnitude(int64_t v) {
    return v < 0 ? 0 - uint64_t(v) : uint64_t(v);
}

} // namespace

extern "C" {

uint64_t __udivmoddi4(uint64_t n, uint64_t d, uint64_t* rem) {
    uint64_t r;
    uint64_t q = divide(n, d, &r);
    if (rem)
        *rem = r;
    return q;
}

uint64_t __udivdi3(uint64_t n, uint64_t d) {
    uint64_t r;
    return divide(n, d, &r);
}

uint64_t __umoddi3(uint64_t n, uint64_t d) {
    uint64_t r;
    divide(n, d, &r);
    return r;
}

int64_t __divdi3(int64_t n, int64_t d) {
    uint64_t r;
    uint64_t q = divide(magnitude(n), magnitude(d), &r);
    return (n < 0) != (d < 0) ? -int64_t(q) : int64_t(q);
}

int64_t __moddi3(int64_t n, int64_t d) {
    uint64_t r;
    divide(magnitude(n), magnitude(d), &r);
    return n < 0 ? -int64_t(r) : int64_t(r);
}
}
