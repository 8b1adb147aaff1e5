// SPDX-License-Identifier: MIT
// Start-up code of every DOS executable of the kit.
//
// A .COM is entered with CS = DS = ES = SS = the PSP segment, IP = 100h and
// SP near the top of the 64 KB segment. An .EXE of this build (exe.ld) keeps
// the same tiny layout one paragraph group later: CS = SS = the load segment,
// DS = ES = the PSP segment. Either way code, data, heap and stack share one
// 64 KB segment; everything else is reached through platform/dos/far.h.
//
// The code is assembled as .code16gcc like the compiler's output: calls push
// 32-bit return addresses, so C functions find their arguments where the i386
// calling convention puts them.

// The assembly is emitted into the compiler's .code16gcc output.
asm(R"(
        .section .text.crt0, "ax"
        .globl  _start
_start:
        # Keep only what the image needs (64 KB group plus any far areas,
        # see the linker scripts), so that INT 21h 48h can hand out the rest.
        # This comes first, on the stack that DOS set up: a .COM that DOS
        # loaded into less than 64 KB must not touch memory beyond its block,
        # so a machine without that much memory ends the program at once.
        movw    %ds, %si                # the PSP segment, for both kinds
        movw    %cs, %bx
        subw    %si, %bx                # paragraphs between PSP and image
        addw    $__dos_group_paras, %bx
        movw    %si, %es
        movb    $0x4a, %ah
        int     $0x21
        movw    %cs, %ax
        movw    %ax, %ds
        jc      1f
        cli
        movw    %ax, %es
        movw    %ax, %ss
        movl    $__stack_top, %esp      # also clears the upper half of ESP
        sti
        cld

        # Zero .bss (16-bit string operation: DI and CX, all below 64 KB).
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorw    %ax, %ax
        rep stosb
        movw    %si, __dos_psp
        calll   __dos_start             # never returns
1:
        movw    $__dos_nomem_text, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4cff, %ax
        int     $0x21

        .section .rodata.crt0, "a"
__dos_nomem_text:
        .ascii  "Not enough memory\r\n$"
        .text
)");
