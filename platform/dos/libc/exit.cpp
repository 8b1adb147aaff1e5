// SPDX-License-Identifier: MIT
// The program's end in the DOS C library: atexit, exit and abort. exit runs
// the registered functions (last first), flushes the buffered streams and
// ends the program through INT 21h 4Ch with the code's low byte.
#include <stdint.h>
#include <stdlib.h>

#include "platform/dos/dos.h"
#include "platform/dos/libc/internal.h"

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
