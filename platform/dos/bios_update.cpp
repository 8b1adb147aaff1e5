// DOS binding of platform/bios_update.h: INT 15h AX = D042h.
//
// The service's memory is static: two 64 KB scratch pads and a 32 KB stack
// directly behind the program's 64 KB segment, reserved by the .EXE header
// (__dos_far_paras, platform/dos/programs.txt; a .COM cannot link this
// file). The call saves the flags, disables interrupts, moves SS:SP to the
// top of its own stack with the old SS and SP pushed there, raises the
// interrupt, restores SS before SP and then the flags.
#include "platform/bios_update.h"

#include "platform/dos/far.h"

extern "C" char __dos_far_paras[]; // a linker symbol: its address is the count

namespace {

const uint16_t kPad1 = 0x1000;   // paragraphs from DS: the first scratch pad
const uint16_t kPad2 = 0x2000;   // the second one
const uint16_t kStack = 0x3000;  // the stack, 32 KB
const uint16_t kNeeded = 0x2800; // paragraphs behind the 64 KB segment
const uint8_t kNoScratch = 0xC0; // "Cannot Allocate Memory for scratchpad 1 area"

// The register set of one call, in static memory so that the code between
// the two stack switches reaches it through DS alone.
uint16_t call_ax, call_bx, call_cx, call_dx, call_si, call_di, call_es, call_ss;
uint16_t out_ax, out_si, out_carry;

} // namespace

void bios_int15_d042(Int15D042Regs* regs) {
    uint16_t ds = near_segment();
    if (reinterpret_cast<uintptr_t>(__dos_far_paras) < kNeeded) {
        regs->carry = true;
        regs->ah = kNoScratch;
        regs->al = 0;
        regs->si_out = regs->si;
        return;
    }
    call_bx = regs->bl;
    call_si = regs->si;
    call_es = regs->record ? ds : 0;
    call_di = regs->record ? static_cast<uint16_t>(reinterpret_cast<uintptr_t>(regs->record)) : 0;
    call_cx = regs->cx = static_cast<uint16_t>(ds + kPad1);
    call_dx = regs->dx = static_cast<uint16_t>(ds + kPad2);
    call_ss = static_cast<uint16_t>(ds + kStack);
    call_ax = 0xD042;
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%es\n\t"
                 "pushfw\n\t"
                 "cli\n\t"
                 "movw %%ss, %%ax\n\t"
                 "movw %%sp, %%cx\n\t"
                 "movw %[ss], %%ss\n\t"
                 "movl $0x8000, %%esp\n\t"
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
                   [bx] "m"(call_bx), [dx] "m"(call_dx), [cx] "m"(call_cx), [ax] "m"(call_ax)
                 : "eax", "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
    regs->carry = out_carry != 0;
    regs->ah = out_ax >> 8;
    regs->al = out_ax & 0xFF;
    regs->si_out = out_si;
}
