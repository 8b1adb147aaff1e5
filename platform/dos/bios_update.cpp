// SPDX-License-Identifier: MIT
// DOS binding of platform/bios_update.h: INT 15h AX = D042h.
//
// The service's memory is static: two 64 KB scratch pads and a 32 KB stack
// directly behind the program's 64 KB segment, reserved by the .EXE header
// (__dos_far_paras; its size is update_service_memory.h's, which
// platform/dos/programs.txt names; a .COM cannot link this file). The call
// saves the flags, disables interrupts, moves SS:SP to the top of its own
// stack with the old SS and SP pushed there, raises the interrupt, restores
// SS before SP and then the flags.
#include "platform/bios_update.h"

#include "platform/dos/far.h"
#include "platform/dos/update_service_memory.h"

extern "C" char __dos_far_paras[]; // a linker symbol: its address is the count

namespace {

const uint16_t kFarFromDs = 0x1000; // the far memory begins behind DS's 64 KB

// The register set of one call, in static memory so that the code between
// the two stack switches reaches it through DS alone.
uint16_t call_ax, call_bx, call_cx, call_dx, call_si, call_di, call_es, call_ss;
uint16_t out_ax, out_si, out_carry;

} // namespace

void bios_int15_d042(Int15D042Regs* regs) {
    uint16_t ds = near_segment();
    if (reinterpret_cast<uintptr_t>(__dos_far_paras) < kUpdateServiceFarParas) {
        regs->carry = true;
        regs->ah = static_cast<uint8_t>(UpdateStatus::no_scratch_pad_1);
        regs->al = 0;
        regs->si_out = regs->si;
        return;
    }
    call_bx = regs->bl;
    call_si = regs->si;
    call_es = regs->record ? ds : 0;
    call_di = regs->record ? static_cast<uint16_t>(reinterpret_cast<uintptr_t>(regs->record)) : 0;
    const uint16_t far_memory = static_cast<uint16_t>(ds + kFarFromDs);
    call_cx = regs->cx = static_cast<uint16_t>(far_memory + kScratchPad1Para);
    call_dx = regs->dx = static_cast<uint16_t>(far_memory + kScratchPad2Para);
    call_ss = static_cast<uint16_t>(far_memory + kServiceStackPara);
    call_ax = 0xD042;
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%es\n\t"
                 "pushfw\n\t"
                 "cli\n\t"
                 "movw %%ss, %%ax\n\t"
                 "movw %%sp, %%cx\n\t"
                 "movw %[ss], %%ss\n\t"
                 "movl %[sp], %%esp\n\t"
                 "pushw %%ax\n\t"
                 "pushw %%cx\n\t"
                 "movw %[es], %%es\n\t"
                 "movzwl %[di], %%edi\n\t"
                 "movzwl %[si], %%esi\n\t"
                 "movw %[bx], %%bx\n\t"
                 "movw %[dx], %%dx\n\t"
                 "movw %[cx], %%cx\n\t"
                 "movw %[ax], %%ax\n\t"
                 "int $0x15\n\t"
                 "jc 1f\n\t"
                 "movb $0, %%ah\n"
                 "1:\n\t"
                 "sbbw %%bx, %%bx\n\t"
                 "movw %%ax, %[oax]\n\t"
                 "movw %%si, %[osi]\n\t"
                 "movw %%bx, %[ocarry]\n\t"
                 "popw %%cx\n\t"
                 "popw %%ax\n\t"
                 "movw %%ax, %%ss\n\t"
                 "movzwl %%cx, %%esp\n\t"
                 "popfw\n\t"
                 "popw %%es\n\t"
                 "popl %%ebp"
                 : [oax] "=m"(out_ax), [osi] "=m"(out_si), [ocarry] "=m"(out_carry)
                 : [ss] "m"(call_ss), [es] "m"(call_es), [di] "m"(call_di), [si] "m"(call_si),
                   [bx] "m"(call_bx), [dx] "m"(call_dx), [cx] "m"(call_cx), [ax] "m"(call_ax),
                   [sp] "i"(kServiceStackBytes)
                 : "eax", "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
    regs->carry = out_carry != 0;
    regs->ah = out_ax >> 8;
    regs->al = out_ax & 0xFF;
    regs->si_out = out_si;
}
