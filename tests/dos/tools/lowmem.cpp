// SPDX-License-Identifier: MIT
// LOWMEM RCFILE PROGRAM: runs the .COM PROGRAM in a memory hole just large
// enough for DOS to load it, with an allocated guard block behind the hole,
// and writes to RCFILE the child's exit code, whether every byte of the guard
// kept its pattern, and whether DOS could still free the guard (its memory
// control block intact). A program that DOS loads into less than the 64 KB
// it needs must end without touching memory beyond its block: for a program
// whose .bss ends more than a few hundred bytes behind its image, zeroing it
// first would overwrite the guard.
//
// Layout: [hole][guard][filler]. The filler takes the rest of the memory, so
// that the hole is where DOS loads the child; the top of the child's 64 KB
// segment lies in the filler, where DOSBox puts a .COM's first stack words
// whatever the block's size.
#include <stdio.h>

#include "platform/dos/dos.h"
#include "platform/dos/far.h"
#include "tests/dos/tools/exec.h"

extern "C" uint16_t __dos_psp;

namespace {

const uint16_t kGuardParas = 0x400;
const uint8_t kPattern = 0x5A;

char tail[3] = {0, '\r', 0};

uint16_t largest_free() {
    DosRegs r{};
    r.eax = 0x4800;
    r.ebx = 0xFFFF;
    dos_int21(&r);
    return static_cast<uint16_t>(r.ebx);
}

bool release(uint16_t seg) {
    DosRegs r{};
    r.eax = 0x4900;
    r.es = seg;
    dos_int21(&r);
    return !r.carry();
}

// Paragraphs for the child's copy of this environment and for the child
// itself: its PSP and file plus the 200h bytes that DOSBox's loader asks
// for beyond the file, and the two blocks' headers.
uint16_t hole_paras(long file_size) {
    uint16_t env = far_read16(__dos_psp, 0x2C);
    uint16_t env_paras = far_read16(static_cast<uint16_t>(env - 1), 3);
    return static_cast<uint16_t>(env_paras + 0x10 + (file_size + 15) / 16 + 0x20 + 2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fputs("usage: LOWMEM RCFILE PROGRAM\n", stderr);
        return 255;
    }
    FILE* child = fopen(argv[2], "rb");
    if (!child || fseek(child, 0, SEEK_END) != 0)
        return 251;
    uint16_t hole = dos_alloc(hole_paras(ftell(child)));
    fclose(child);
    uint16_t guard = hole ? dos_alloc(kGuardParas) : 0;
    uint16_t filler = guard ? dos_alloc(largest_free()) : 0;
    if (!filler)
        return 250;
    const uint32_t guard_bytes = uint32_t(kGuardParas) * 16;
    far_fill(far_linear(guard, 0), kPattern, guard_bytes);
    release(hole);

    bool ran = exec_program(argv[2], tail);
    uint32_t changed = 0;
    for (uint32_t i = 0; i < guard_bytes; ++i) {
        FarAddr a = far_from_linear(far_linear(guard, 0) + i);
        changed += far_read8(a.seg, a.off) != kPattern;
    }
    bool freed = release(guard);
    release(filler);

    FILE* rc = fopen(argv[1], "w");
    if (!rc)
        return 252;
    if (ran)
        fprintf(rc, "rc %u\n", child_exit_code());
    else
        fputs("not run\n", rc);
    fprintf(rc, "guard %s\nfree %s\n", changed ? "changed" : "kept", freed ? "ok" : "failed");
    fclose(rc);
    return 0;
}
