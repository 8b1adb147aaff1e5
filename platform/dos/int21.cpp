// SPDX-License-Identifier: MIT
// dos_int21(DosRegs* r): loads the general registers and ES from *r, raises
// INT 21h and stores them back with the flags. See dos.h for the layout.

// The assembly is emitted into the compiler's .code16gcc output.
asm(R"(
        .text
        .globl  dos_int21
dos_int21:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    20(%esp), %ebp          # r (SS = DS in this build)
        pushw   %es
        movw    24(%ebp), %es
        movl    0(%ebp), %eax
        movl    4(%ebp), %ebx
        movl    8(%ebp), %ecx
        movl    12(%ebp), %edx
        movl    16(%ebp), %esi
        movl    20(%ebp), %edi
        pushl   %ebp
        int     $0x21
        popl    %ebp
        pushfw
        popw    26(%ebp)
        movl    %eax, 0(%ebp)
        movl    %ebx, 4(%ebp)
        movl    %ecx, 8(%ebp)
        movl    %edx, 12(%ebp)
        movl    %esi, 16(%ebp)
        movl    %edi, 20(%ebp)
        movw    %es, 24(%ebp)
        popw    %es
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl
        .text
)");
