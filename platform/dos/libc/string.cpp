// SPDX-License-Identifier: MIT
// <string.h> of the DOS C library. Plain byte loops: the compiler's own
// string instructions would use 16-bit counters under -m16 (see the build's
// -mstringop-strategy=loop), and this file is built so that the loops are not
// turned back into calls to themselves.
#include <string.h>

void* memcpy(void* dst, const void* src, size_t n) {
    unsigned char* d = static_cast<unsigned char*>(dst);
    const unsigned char* s = static_cast<const unsigned char*>(src);
    while (n--)
        *d++ = *s++;
    return dst;
}

// Overlapping ranges come out right because the direction of the copy depends on which pointer is
// lower.
void* memmove(void* dst, const void* src, size_t n) {
    unsigned char* d = static_cast<unsigned char*>(dst);
    const unsigned char* s = static_cast<const unsigned char*>(src);
    // With dst below src, going upward reads each source byte before the copy can overwrite it.
    if (d < s) {
        while (n--)
            *d++ = *s++;
    } else {
        // The test lowers n before the body runs, so indexes go from n - 1 down to 0. For dst =
        // src + 1 and n = 3 the order is 2, 1, 0; going upward would repeat the first byte.
        while (n--)
            d[n] = s[n];
    }
    return dst;
}

void* memset(void* dst, int c, size_t n) {
    unsigned char* d = static_cast<unsigned char*>(dst);
    while (n--)
        *d++ = static_cast<unsigned char>(c);
    return dst;
}

int memcmp(const void* a, const void* b, size_t n) {
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    // Bytes compare unsigned, so 80h against 7Fh gives 1, not a negative result.
    for (; n; --n, ++x, ++y)
        if (*x != *y)
            return *x - *y;
    return 0;
}

void* memchr(const void* s, int c, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(s);
    for (; n; --n, ++p)
        if (*p == static_cast<unsigned char>(c))
            return const_cast<unsigned char*>(p);
    return nullptr;
}

size_t strlen(const char* s) {
    const char* p = s;
    while (*p)
        ++p;
    return static_cast<size_t>(p - s);
}

char* strcpy(char* dst, const char* src) {
    char* d = dst;
    // The value assigned is also the test, so the closing NUL is copied before the loop ends.
    while ((*d++ = *src++))
        ;
    return dst;
}

// Exactly n bytes are written: "ab" with n = 4 gives a, b, 0, 0, but with n = 2 no NUL, so the
// caller must end the string itself.
char* strncpy(char* dst, const char* src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i]; ++i)
        dst[i] = src[i];
    for (; i < n; ++i)
        dst[i] = 0;
    return dst;
}

char* strcat(char* dst, const char* src) {
    strcpy(dst + strlen(dst), src);
    return dst;
}

// n limits only the bytes taken from src; the NUL comes on top, so dst needs room for its old
// length + n + 1.
char* strncat(char* dst, const char* src, size_t n) {
    char* d = dst + strlen(dst);
    while (n-- && *src)
        *d++ = *src++;
    *d = 0;
    return dst;
}

int strcmp(const char* a, const char* b) {
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    // Testing x alone is enough: a NUL in y either differs from x or ends both.
    while (*x && *x == *y)
        ++x, ++y;
    return *x - *y;
}

int strncmp(const char* a, const char* b, size_t n) {
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (; n; --n, ++x, ++y) {
        if (*x != *y)
            return *x - *y;
        if (!*x)
            return 0;
    }
    return 0;
}

char* strchr(const char* s, int c) {
    for (;; ++s) {
        // The match is tested before the end, so c = 0 finds the terminator.
        if (*s == static_cast<char>(c))
            return const_cast<char*>(s);
        if (!*s)
            return nullptr;
    }
}

char* strrchr(const char* s, int c) {
    const char* last = nullptr;
    for (;; ++s) {
        if (*s == static_cast<char>(c))
            last = s;
        if (!*s)
            return const_cast<char*>(last);
    }
}

char* strstr(const char* haystack, const char* needle) {
    size_t n = strlen(needle);
    for (; *haystack; ++haystack)
        if (strncmp(haystack, needle, n) == 0)
            return const_cast<char*>(haystack);
    // Reached with an empty needle only when haystack is empty too; otherwise the first
    // comparison, of zero bytes, has already matched.
    return n ? nullptr : const_cast<char*>(haystack);
}

size_t strspn(const char* s, const char* accept) {
    size_t n = 0;
    // The NUL test must come first: strchr would find the terminator in accept and the count would
    // run past the end of s.
    while (s[n] && strchr(accept, s[n]))
        ++n;
    return n;
}

size_t strcspn(const char* s, const char* reject) {
    size_t n = 0;
    while (s[n] && !strchr(reject, s[n]))
        ++n;
    return n;
}
