// Program start and end: the command tail of the PSP as argc/argv, the
// program's own environment for getenv, static constructors, exit.
#include <stdlib.h>
#include <string.h>

#include "platform/dos/dos.h"
#include "platform/dos/far.h"
#include "platform/dos/libc/internal.h"

extern "C" int main(int argc, char** argv);

extern "C" {
uint16_t __dos_psp;
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
}

namespace {

const uint16_t kTailLength = 0x80; // PSP: length of the command tail
const uint16_t kTail = 0x81;       // PSP: the tail itself, ended by CR
const uint16_t kEnvSegment = 0x2C; // PSP: segment of the own environment

char tail[128];
char* argv_table[66];
char program_name[80];

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The program's path, stored by DOS 3 and later behind the environment's
// closing empty string and a word count.
void fetch_program_name() {
    uint16_t env = far_read16(__dos_psp, kEnvSegment);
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

char* env_copy; // the own environment, copied near on the first getenv
const uint16_t kEnvMax = 0x8000;

void fetch_environment() {
    uint16_t env = far_read16(__dos_psp, kEnvSegment);
    uint16_t len = 0;
    if (env) {
        while (len + 1 < kEnvMax && (far_read8(env, len) || far_read8(env, len + 1)))
            ++len;
        len += 2;
    }
    env_copy = static_cast<char*>(malloc(len + 2));
    if (!env_copy)
        return;
    memset(env_copy, 0, len + 2);
    if (env)
        far_copy_in(env_copy, far_linear(env, 0), len);
}

} // namespace

extern "C" [[noreturn]] void __dos_start() {
    for (void (**f)() = __init_array_start; f != __init_array_end; ++f)
        (*f)();
    fetch_program_name();
    int argc = split_tail();
    exit(main(argc, argv_table));
}

char* getenv(const char* name) {
    if (!env_copy)
        fetch_environment();
    if (!env_copy)
        return nullptr;
    size_t n = strlen(name);
    for (char* e = env_copy; *e; e += strlen(e) + 1)
        if (strncmp(e, name, n) == 0 && e[n] == '=')
            return e + n + 1;
    return nullptr;
}

namespace {
void (*exit_fns[8])();
int exit_count;
} // namespace

void (*__dos_stdio_flush)();

int atexit(void (*fn)()) {
    if (exit_count == 8)
        return -1;
    exit_fns[exit_count++] = fn;
    return 0;
}

void exit(int status) {
    while (exit_count > 0)
        exit_fns[--exit_count]();
    if (__dos_stdio_flush)
        __dos_stdio_flush();
    dos_exit(static_cast<uint8_t>(status));
}

void abort() {
    dos_exit(3);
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
