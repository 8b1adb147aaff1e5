// SPDX-License-Identifier: MIT
// LASTRC: prints the exit code of the program that the shell ran last
// (INT 21h 4Dh), for the harness's cases whose program must be a direct child
// of the shell (the environment channel).
#include <stdio.h>

#include "platform/dos/dos.h"

int main() {
    DosRegs r{};
    r.eax = 0x4D00;
    dos_int21(&r);
    printf("%u\n", static_cast<unsigned>(r.eax & 0xFF));
    return 0;
}
