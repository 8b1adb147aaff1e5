// SPDX-License-Identifier: MIT
// Program start: static constructors, the command tail of the PSP as
// argc/argv and the program's path as argv[0], then main and exit
// (libc/exit.cpp) with its result; the C++ run time's few hooks.
#include <stdlib.h>

#include "platform/parent_env_locate.h"
#include "platform/dos/dos.h"
#include "platform/dos/far.h"

extern "C" int main(int argc, char** argv);

extern "C" {
uint16_t __dos_psp;
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
}

namespace {

const uint16_t kTailLength = 0x80; // PSP: length of the command tail
const uint16_t kTail = 0x81;       // PSP: the tail itself, ended by CR

char tail[128];
char* argv_table[66];
char program_name[80];

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The program's path, stored by DOS 3 and later behind the environment's
// closing empty string and a word count.
void fetch_program_name() {
    uint16_t env = far_read16(__dos_psp, kPspEnvironmentSegment);
    if (env == 0)
        return;
    uint16_t off = 0;
    while (far_read8(env, off) != 0 || far_read8(env, off + 1) != 0) {
        if (++off >= 0x7FF0)
            return;
    }
    off += 4; // both NULs and the word count
    for (size_t i = 0; i + 1 < sizeof program_name; ++i) {
        char c = static_cast<char>(far_read8(env, off + i));
        program_name[i] = c;
        if (c == 0)
            break;
    }
}

int split_tail() {
    uint8_t len = far_read8(__dos_psp, kTailLength);
    if (len > 126)
        len = 126;
    for (uint8_t i = 0; i < len; ++i) {
        char c = static_cast<char>(far_read8(__dos_psp, kTail + i));
        if (c == '\r')
            break;
        tail[i] = c;
    }
    int argc = 0;
    argv_table[argc++] = program_name;
    char* p = tail;
    while (*p) {
        while (is_blank(*p))
            *p++ = 0;
        if (!*p)
            break;
        argv_table[argc++] = p;
        while (*p && !is_blank(*p))
            ++p;
    }
    argv_table[argc] = nullptr;
    return argc;
}

} // namespace

extern "C" [[noreturn]] void __dos_start() {
    for (void (**f)() = __init_array_start; f != __init_array_end; ++f)
        (*f)();
    fetch_program_name();
    int argc = split_tail();
    exit(main(argc, argv_table));
}

// The C++ run time: static destructors are never run (the program ends
// through INT 21h 4Ch), pure virtual calls end the program.
extern "C" {
void* __dso_handle;
int __cxa_atexit(void (*)(void*), void*, void*) {
    return 0;
}
void __cxa_pure_virtual() {
    abort();
}
}
