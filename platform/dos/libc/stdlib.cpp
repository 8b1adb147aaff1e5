// SPDX-License-Identifier: MIT
// <stdlib.h> of the DOS C library: the heap and the number conversions.
//
// The heap runs from the end of .bss up to the stack reserve (see the linker
// scripts). Blocks carry their size in front; freed blocks are kept on a
// first-fit list and the top block is given back to the free space.
#include <ctype.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

extern "C" char __heap_start[], __heap_end[];

namespace {

struct Block {
    uint32_t size; // bytes of the payload
    Block* next;   // next free block (only while free)
};
const size_t kHeader = sizeof(uint32_t) * 2; // keeps payloads 8-byte aligned

char* heap_top;
Block* free_list;

} // namespace

void* malloc(size_t size) {
    if (!heap_top)
        heap_top = __heap_start;
    if (size > 0xFFFF) // the heap lives in one 64 KB segment
        return nullptr;
    size = (size + 7) & ~size_t(7);
    for (Block** p = &free_list; *p; p = &(*p)->next) {
        if ((*p)->size >= size) {
            Block* b = *p;
            *p = b->next;
            return reinterpret_cast<char*>(b) + kHeader;
        }
    }
    if (size > static_cast<size_t>(__heap_end - heap_top) ||
        kHeader > static_cast<size_t>(__heap_end - heap_top) - size)
        return nullptr;
    Block* b = reinterpret_cast<Block*>(heap_top);
    b->size = size;
    heap_top += kHeader + size;
    return reinterpret_cast<char*>(b) + kHeader;
}

void free(void* p) {
    if (!p)
        return;
    Block* b = reinterpret_cast<Block*>(static_cast<char*>(p) - kHeader);
    if (static_cast<char*>(p) + b->size == heap_top) {
        heap_top = reinterpret_cast<char*>(b);
        return;
    }
    b->next = free_list;
    free_list = b;
}

void* calloc(size_t count, size_t size) {
    if (size && count > SIZE_MAX / size)
        return nullptr;
    void* p = malloc(count * size);
    if (p)
        memset(p, 0, count * size);
    return p;
}

void* realloc(void* p, size_t size) {
    if (!p)
        return malloc(size);
    Block* b = reinterpret_cast<Block*>(static_cast<char*>(p) - kHeader);
    if (b->size >= size)
        return p;
    void* q = malloc(size);
    if (q) {
        memcpy(q, p, b->size);
        free(p);
    }
    return q;
}

unsigned long strtoul(const char* s, char** end, int base) {
    const char* p = s;
    while (isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool neg = false;
    if (*p == '+' || *p == '-')
        neg = *p++ == '-';
    if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        isxdigit(static_cast<unsigned char>(p[2]))) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = *p == '0' ? 8 : 10;
    }
    unsigned long v = 0;
    bool any = false, overflow = false;
    for (;; ++p) {
        int c = static_cast<unsigned char>(*p), d;
        if (isdigit(c))
            d = c - '0';
        else if (isalpha(c))
            d = tolower(c) - 'a' + 10;
        else
            break;
        if (d >= base)
            break;
        if (v > (0xFFFFFFFFul - d) / base)
            overflow = true;
        v = v * base + d;
        any = true;
    }
    if (end)
        *end = const_cast<char*>(any ? p : s);
    if (overflow)
        return 0xFFFFFFFFul;
    return neg ? 0 - v : v;
}

long strtol(const char* s, char** end, int base) {
    const char* p = s;
    while (isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool neg = *p == '-';
    unsigned long v = strtoul(p + (neg || *p == '+'), end, base);
    if (end && *end == p + (neg || *p == '+'))
        *end = const_cast<char*>(s);
    if (!neg)
        return v > 0x7FFFFFFFul ? 0x7FFFFFFFl : static_cast<long>(v);
    return v > 0x80000000ul ? static_cast<long>(0x80000000ul) : -static_cast<long>(v);
}

int atoi(const char* s) {
    return static_cast<int>(strtol(s, nullptr, 10));
}
long atol(const char* s) {
    return strtol(s, nullptr, 10);
}
int abs(int v) {
    return v < 0 ? -v : v;
}
long labs(long v) {
    return v < 0 ? -v : v;
}
