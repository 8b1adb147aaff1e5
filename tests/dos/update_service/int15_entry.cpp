// SPDX-License-Identifier: MIT
// The INT 15h handler. It saves the caller's registers, moves to a stack of
// its own in this program's segment (the code below is compiled for DS = SS),
// runs ucsvc_serve(), then returns on the caller's stack with CF set from the
// frame and every register but those ucsvc_serve() changed as it came.
// Interrupts stay disabled throughout, as the INT left them.
#include "tests/dos/update_service/int15_entry.h"

#include <stddef.h>

static_assert(offsetof(CallFrame, esp) == 28 && offsetof(CallFrame, ss) == 32 &&
                  offsetof(CallFrame, gs) == 40 && offsetof(CallFrame, carry) == 42,
              "the entry's offsets");

extern "C" {
CallFrame ucsvc_frame;
uint16_t ucsvc_old_int15[2];
alignas(16) uint8_t ucsvc_stack[4096];
}

// The assembly is emitted into the compiler's .code16gcc output. The frame
// and the old vector are reached through CS (= DS in a .COM).
asm(R"(
        .section .text.ucsvc_int15, "ax"
        .globl  ucsvc_int15
ucsvc_int15:
        cmpw    $0xd042, %ax
        je      1f
        ljmpw   *%cs:ucsvc_old_int15
1:
        movl    %eax, %cs:ucsvc_frame+0
        movl    %ebx, %cs:ucsvc_frame+4
        movl    %ecx, %cs:ucsvc_frame+8
        movl    %edx, %cs:ucsvc_frame+12
        movl    %esi, %cs:ucsvc_frame+16
        movl    %edi, %cs:ucsvc_frame+20
        movl    %ebp, %cs:ucsvc_frame+24
        movl    %esp, %cs:ucsvc_frame+28
        movw    %ss, %cs:ucsvc_frame+32
        movw    %ds, %cs:ucsvc_frame+34
        movw    %es, %cs:ucsvc_frame+36
        movw    %fs, %cs:ucsvc_frame+38
        movw    %gs, %cs:ucsvc_frame+40
        movw    %cs, %ax
        movw    %ax, %ss
        movl    $ucsvc_stack+4096, %esp
        movw    %ax, %ds
        movw    %ax, %es
        cld
        calll   ucsvc_serve
        movw    %cs:ucsvc_frame+32, %ss
        movl    %cs:ucsvc_frame+28, %esp
        movw    %sp, %bp
        andb    $0xfe, 4(%bp)           # the FLAGS that IRET restores
        movb    %cs:ucsvc_frame+42, %al
        orb     %al, 4(%bp)
        movl    %cs:ucsvc_frame+4, %ebx
        movl    %cs:ucsvc_frame+8, %ecx
        movl    %cs:ucsvc_frame+12, %edx
        movl    %cs:ucsvc_frame+16, %esi
        movl    %cs:ucsvc_frame+20, %edi
        movw    %cs:ucsvc_frame+34, %ds
        movw    %cs:ucsvc_frame+36, %es
        movw    %cs:ucsvc_frame+38, %fs
        movw    %cs:ucsvc_frame+40, %gs
        movl    %cs:ucsvc_frame+0, %eax
        movl    %cs:ucsvc_frame+24, %ebp
        iretw
        .text
)");
