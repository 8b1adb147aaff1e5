// SPDX-License-Identifier: MIT
// The DOS build's own C library: <stdlib.h>.
#ifndef FWKIT_DOS_STDLIB_H
#define FWKIT_DOS_STDLIB_H

#include <stddef.h>

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

#ifdef __cplusplus
extern "C" {
#endif

// The heap is the part of the program's 64 KB segment between its data and
// its stack; memory beyond it is reached through the far-memory helpers.
void* malloc(size_t size);
void* calloc(size_t count, size_t size);
void* realloc(void* p, size_t size);
void free(void* p);

[[noreturn]] void exit(int status);
[[noreturn]] void abort(void);
int atexit(void (*fn)(void));

char* getenv(const char* name);

int atoi(const char* s);
long atol(const char* s);
long strtol(const char* s, char** end, int base);
unsigned long strtoul(const char* s, char** end, int base);
int abs(int v);
long labs(long v);

#ifdef __cplusplus
}
#endif

#endif
