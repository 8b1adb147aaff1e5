// SPDX-License-Identifier: MIT
// DOS binding of platform/flat_memory.h: a byte read through FS = 0 with a
// 32-bit offset. Valid only in big real mode (FS's hidden limit 4 GB, set by
// cpu_mode_set); loading FS in real mode changes its base, never its limit.
#include "platform/flat_memory.h"

uint8_t flat_memory_read_byte(uint32_t address) {
    uint8_t v;
    uint16_t zero = 0;
    asm volatile("movw %w1, %%fs\n\t"
                 "addr32 movb %%fs:(%2), %0"
                 : "=q"(v)
                 : "r"(zero), "r"(address)
                 : "memory");
    return v;
}
