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
#include "platform/dos/far.h"

namespace {

struct ExecBlock {
    uint16_t env_seg; // 0: a copy of this program's environment
    uint16_t tail_off, tail_seg;
    uint16_t fcb1_off, fcb1_seg;
    uint16_t fcb2_off, fcb2_seg;
} __attribute__((packed));

char tail[128];
uint8_t fcb[2][16];
ExecBlock block;

// INT 21h 4Bh 00h. DOS may return with any register changed but CS:IP, so the
// stack and the data segment are restored by hand from the code segment
// (which is the data segment in a .COM).
__attribute__((noinline)) bool exec(const char* path) {
    uint16_t seg = near_segment();
    block.tail_off = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(tail));
    block.fcb1_off = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(fcb[0]));
    block.fcb2_off = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(fcb[1]));
    block.tail_seg = block.fcb1_seg = block.fcb2_seg = seg;
    uint32_t carry;
    asm volatile("pushl %%ebp\n\t"
                 "movw %%ss, %%cs:saved_ss_\n\t"
                 "movw %%sp, %%cs:saved_sp_\n\t"
                 "movw $0x4b00, %%ax\n\t"
                 "int $0x21\n\t"
                 "cli\n\t"
                 "movw %%cs:saved_ss_, %%ss\n\t"
                 "movw %%cs:saved_sp_, %%sp\n\t"
                 "sti\n\t"
                 "pushw %%cs\n\t"
                 "popw %%ds\n\t"
                 "pushw %%cs\n\t"
                 "popw %%es\n\t"
                 "sbbl %%eax, %%eax\n\t"
                 "popl %%ebp\n\t"
                 "jmp 1f\n"
                 "saved_ss_: .word 0\n"
                 "saved_sp_: .word 0\n"
                 "1:"
                 : "=a"(carry)
                 : "d"(path), "b"(&block)
                 : "ecx", "esi", "edi", "memory", "cc");
    return carry == 0;
}

uint16_t child_exit_code() {
    DosRegs r{};
    r.eax = 0x4D00;
    dos_int21(&r);
    return static_cast<uint8_t>(r.eax);
}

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

    bool ran = exec(argv[3]);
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
