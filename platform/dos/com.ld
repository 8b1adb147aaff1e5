/* SPDX-License-Identifier: MIT */
/* A .COM program: one 64 KB segment, loaded at offset 100h behind the PSP.
 * ld writes an ELF file (its section garbage collection needs one) and
 * objcopy -O binary turns it into the executable.
 * Code and initialised data are the file; .bss, the heap and the stack
 * follow in memory. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

__dos_stack_size = 12K;
/* Paragraphs the program keeps, counted from its PSP (= its CS). */
__dos_group_paras = 0x1000;

SECTIONS
{
    . = 0x100;
    .text : {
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
    ASSERT(__heap_start <= __heap_end, "program does not fit its 64 KB segment")
    ASSERT(__image_end <= 0xFF00, "a .COM image must stay below 64 KB")
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) *(.dtors*) }
}
