/* SPDX-License-Identifier: MIT */
/* An MZ .EXE whose load image keeps the tiny layout of a .COM (code, data,
 * heap and stack in one 64 KB segment, linked at offset 0) and has
 * __dos_far_paras paragraphs of memory behind that segment, reserved by the
 * header's minimum allocation: static far areas that the program reaches by
 * segment only (set with --defsym, default none). No relocations. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

__dos_stack_size = 12K;
PROVIDE(__dos_far_paras = 0);
__dos_group_paras = 0x1000 + __dos_far_paras;

SECTIONS
{
    .mzheader 0x20000 : AT(0) {
        SHORT(0x5A4D)                                   /* "MZ" */
        SHORT((__image_end + 32) % 512)                 /* bytes in last page */
        SHORT((__image_end + 32 + 511) / 512)           /* pages */
        SHORT(0)                                        /* relocations */
        SHORT(2)                                        /* header paragraphs */
        SHORT(__dos_min_paras)                          /* minimum allocation */
        SHORT(__dos_min_paras)                          /* maximum allocation */
        SHORT(0)                                        /* SS (relative) */
        SHORT(__stack_top)                              /* SP */
        SHORT(0)                                        /* checksum */
        SHORT(_start)                                   /* IP */
        SHORT(0)                                        /* CS (relative) */
        SHORT(0x1C)                                     /* relocation table */
        SHORT(0)                                        /* overlay */
        SHORT(0) SHORT(0)                               /* pad to 32 bytes */
    }
    .text 0 : AT(0x20) {
        *(.text.crt0)
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : {
        __init_array_start = .;
        KEEP(*(.init_array .init_array.* .ctors .ctors.*))
        __init_array_end = .;
        *(.data .data.*)
    }
    __image_end = .;
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        __bss_end = .;
    }
    __heap_start = ALIGN(16);
    __stack_top = 0xFFFC;
    __heap_end = __stack_top - __dos_stack_size;
    __dos_min_paras = 0x1000 - (__image_end + 15) / 16 + __dos_far_paras;
    ASSERT(__heap_start <= __heap_end, "program does not fit its 64 KB segment")
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) *(.dtors*) }
}
