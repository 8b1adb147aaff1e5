# SPDX-License-Identifier: MIT
# The upgrade floppy's boot sector. The floppy holds the kit's files and no
# system, so a PC started from it says so, as a data floppy that FORMAT made
# does, waits for a key and hands the start back to the BIOS (INT 19h), which
# boots again: from the next device, or from another floppy put in meanwhile.
# tools/make-floppy.sh writes it over the sector that mformat made, keeping
# that one's BIOS parameter block (bytes 3-61): the jump over it and the code
# from byte 62 on are this file's.
        .code16
        .text
        .globl  _start
_start:
        jmp     boot                    # EB 3C: over the parameter block
        nop
        .org    62
boot:
        cli
        xorw    %ax, %ax
        movw    %ax, %ds
        movw    %ax, %ss
        movw    $0x7C00, %sp
        sti
        cld
        movw    $message, %si
print:
        lodsb
        testb   %al, %al
        jz      wait
        movb    $0x0E, %ah              # teletype output
        movw    $0x0007, %bx            # page 0, light grey
        int     $0x10
        jmp     print
wait:
        xorb    %ah, %ah                # wait for a key
        int     $0x16
        int     $0x19                   # and boot again
        jmp     wait
message:
        .ascii  "\r\nNot a system disk: this floppy holds the fwkit upgrade files.\r\n"
        .asciz  "Replace it with a system disk and press any key.\r\n"
        .org    510
        .byte   0x55, 0xAA
