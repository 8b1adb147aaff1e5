# SPDX-License-Identifier: MIT
# The harness's boot sector: loads the check program that follows it on the
# floppy (the sector count is the word at offset 1FCh, written when the
# floppy is put together) to 1000h:0100h and jumps there, with DS = ES = SS
# = 1000h, as DOS would start a .COM. A read that fails three times prints
# "BOOT FAILED" on the E9h console and ends the run.
        .code16
        .text
        .globl  _start
_start:
        cli
        xorw    %ax, %ax
        movw    %ax, %ds
        movw    %ax, %ss
        movw    $0x7C00, %sp
        sti
        cld
        movb    %dl, drive
        movw    $0x1000, %ax
        movw    %ax, %es
        movw    $0x0100, %bx            # ES:BX: where the next sector goes
        movw    $1, %si                 # its sector number (LBA)
        movw    sectors, %di            # sectors still to read
next:
        testw   %di, %di
        jz      loaded
        movw    %si, %ax                # 1.44 MB: 18 sectors, 2 heads
        xorw    %dx, %dx
        movw    $18, %cx
        divw    %cx                     # AX = track, DX = sector - 1
        movb    %dl, %cl
        incb    %cl
        movb    %al, %dh
        andb    $1, %dh                 # head
        shrw    $1, %ax
        movb    %al, %ch                # cylinder
        movb    drive, %dl
        movw    $3, %bp
retry:
        movw    $0x0201, %ax            # read one sector
        int     $0x13
        jnc     read
        decw    %bp
        jnz     retry
        movw    $failed, %si
        jmp     stop
read:
        addw    $512, %bx
        incw    %si
        decw    %di
        jmp     next
loaded:
        cli
        movw    $0x1000, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movw    $0xFFFC, %sp
        sti
        ljmp    $0x1000, $0x0100

stop:                                   # DS:SI: the message
        lodsb
        testb   %al, %al
        jz      1f
        outb    %al, $0xE9
        jmp     stop
1:      movw    $shutdown, %si
        movw    $0x8900, %dx
2:      lodsb
        testb   %al, %al
        jz      3f
        outb    %al, %dx
        jmp     2b
3:      cli
        hlt
        jmp     3b

drive:      .byte   0
failed:     .asciz  "\nBOOT FAILED\n"
shutdown:   .asciz  "Shutdown"

        .org    0x1FC
sectors:    .word   0
        .byte   0x55, 0xAA
