// SPDX-License-Identifier: MIT
// UCCALL RULE: one read of slot 0 through INT 15h AX = D042h, made as the
// interface asks (RULE "good") or with one of its rules broken, so that the
// DOSBox cases can show that the service's checks of the caller
// (caller_rules.h) see each of them:
//   sti     interrupts enabled at the call
//   stack   no stack switch: the call is made on the program's own stack
//   es0     ES = 0 (the record's offset kept)
//   wrap    DI = F900h: the 2048 bytes run past the segment's end
//   cxrom   CX = F000h, the BIOS ROM
//   dxcx    DX = CX: one 64 KB area for both
//   onpad   the record in the first scratch area
// The scratch areas and the stack are a DOS memory block of the program's.
// Prints the status code; exit codes: 0 called, 1 no memory, 255 usage.
#include <stdio.h>
#include <string.h>

#include "platform/bios_update.h"
#include "platform/dos/dos.h"
#include "platform/dos/far.h"
#include "platform/dos/update_service_memory.h"

namespace {

uint8_t record[kRecordBytes];

// The call's registers, in static memory for the code between the switches.
uint16_t call_es, call_di, call_cx, call_dx, call_ss, call_sti;
uint16_t out_ax, out_carry;

void call_read_slot0() {
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%es\n\t"
                 "pushfw\n\t"
                 "cli\n\t"
                 "movw %%ss, %%ax\n\t"
                 "movw %%sp, %%cx\n\t"
                 "cmpw $0, %[ss]\n\t"
                 "je 2f\n\t"
                 "movw %[ss], %%ss\n\t"
                 "movl %[sp], %%esp\n"
                 "2:\n\t"
                 "pushw %%ax\n\t"
                 "pushw %%cx\n\t"
                 "cmpw $0, %[sti]\n\t"
                 "je 3f\n\t"
                 "sti\n"
                 "3:\n\t"
                 "movw %[es], %%es\n\t"
                 "movzwl %[di], %%edi\n\t"
                 "xorl %%esi, %%esi\n\t"
                 "movw $3, %%bx\n\t"
                 "movw %[dx], %%dx\n\t"
                 "movw %[cx], %%cx\n\t"
                 "movw $0xd042, %%ax\n\t"
                 "int $0x15\n\t"
                 "cli\n\t"
                 "sbbw %%bx, %%bx\n\t"
                 "movw %%ax, %[oax]\n\t"
                 "movw %%bx, %[ocarry]\n\t"
                 "popw %%cx\n\t"
                 "popw %%ax\n\t"
                 "movw %%ax, %%ss\n\t"
                 "movzwl %%cx, %%esp\n\t"
                 "popfw\n\t"
                 "popw %%es\n\t"
                 "popl %%ebp"
                 : [oax] "=m"(out_ax), [ocarry] "=m"(out_carry)
                 : [ss] "m"(call_ss), [sti] "m"(call_sti), [es] "m"(call_es), [di] "m"(call_di),
                   [dx] "m"(call_dx), [cx] "m"(call_cx), [sp] "i"(kServiceStackBytes)
                 : "eax", "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
}

} // namespace

int main(int argc, char** argv) {
    const char* rules[] = {"good", "sti", "stack", "es0", "wrap", "cxrom", "dxcx", "onpad"};
    int rule = -1;
    for (int i = 0; argc == 2 && i < 8; ++i)
        if (strcmp(argv[1], rules[i]) == 0)
            rule = i;
    if (rule < 0) {
        printf("usage: UCCALL good|sti|stack|es0|wrap|cxrom|dxcx|onpad\n");
        return 255;
    }
    const uint16_t areas = dos_alloc(kUpdateServiceFarParas);
    if (!areas) {
        printf("UCCALL: no memory for the scratch areas\n");
        return 1;
    }
    call_es = near_segment();
    call_di = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(record));
    call_cx = static_cast<uint16_t>(areas + kScratchPad1Para);
    call_dx = static_cast<uint16_t>(areas + kScratchPad2Para);
    call_ss = static_cast<uint16_t>(areas + kServiceStackPara);
    switch (rule) {
    case 1:
        call_sti = 1;
        break;
    case 2:
        call_ss = 0;
        break;
    case 3:
        call_es = 0;
        break;
    case 4:
        call_di = 0xF900;
        break;
    case 5:
        call_cx = 0xF000;
        break;
    case 6:
        call_dx = call_cx;
        break;
    case 7:
        call_es = call_cx, call_di = 0;
        break;
    }
    call_read_slot0();
    printf("status %02X\n", out_carry ? out_ax >> 8 : 0);
    return 0;
}
