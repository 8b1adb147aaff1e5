// SPDX-License-Identifier: MIT
// INT 21h 4Bh 00h for the harness's helpers (see exec.h).
#include "tests/dos/tools/exec.h"

#include "platform/dos/dos.h"
#include "platform/dos/far.h"

namespace {

struct ExecBlock {
    uint16_t env_seg; // 0: a copy of this program's environment
    uint16_t tail_off, tail_seg;
    uint16_t fcb1_off, fcb1_seg;
    uint16_t fcb2_off, fcb2_seg;
} __attribute__((packed));

uint8_t fcb[2][16];
ExecBlock block;

} // namespace

// INT 21h 4Bh 00h. DOS may return with any register changed but CS:IP, so the
// stack and the data segment are restored by hand from the code segment
// (which is the data segment in a .COM).
__attribute__((noinline)) bool exec_program(const char* path, const char* tail) {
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

uint8_t child_exit_code() {
    DosRegs r{};
    r.eax = 0x4D00;
    dos_int21(&r);
    return static_cast<uint8_t>(r.eax);
}
