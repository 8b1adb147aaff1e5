// SPDX-License-Identifier: MIT
// DORUN ERRFILE RCFILE PROGRAM [ARGS...]: the DOSBox harness's runner.
//
// Sends standard error to ERRFILE (the DOS shell redirects only standard
// input and output), runs PROGRAM with ARGS through INT 21h 4Bh, and writes
// its exit code in decimal to RCFILE. Standard input and output are passed on
// as the shell redirected them. Used for every case whose program need not be
// a direct child of the shell.
#include <stdio.h>
#include <string.h>

#include "platform/dos/dos.h"
#include "tests/dos/tools/exec.h"

namespace {

char tail[128];

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        fputs("usage: DORUN ERRFILE RCFILE PROGRAM [ARGS...]\n", stderr);
        return 255;
    }
    uint16_t err_handle, e;
    if (!dos_create(argv[1], &err_handle, &e))
        return 254;
    DosRegs r{};
    r.eax = 0x4600; // force duplicate: handle 2 becomes the file
    r.ebx = err_handle;
    r.ecx = 2;
    dos_int21(&r);
    dos_close(err_handle);

    size_t n = 0;
    for (int i = 4; i < argc; ++i) {
        size_t len = strlen(argv[i]);
        if (n + len + 2 > 126)
            return 253;
        tail[1 + n++] = ' ';
        memcpy(tail + 1 + n, argv[i], len);
        n += len;
    }
    tail[0] = static_cast<char>(n);
    tail[1 + n] = '\r';

    bool ran = exec_program(argv[3], tail);
    FILE* rc = fopen(argv[2], "w");
    if (!rc)
        return 252;
    if (ran)
        fprintf(rc, "%u\n", child_exit_code());
    else
        fputs("not run\n", rc);
    fclose(rc);
    return 0;
}
