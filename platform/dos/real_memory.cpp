// SPDX-License-Identifier: MIT
// DOS binding of platform/real_memory.h: a far read.
#include "platform/real_memory.h"

#include "platform/dos/far.h"

uint8_t real_memory_read_byte(uint16_t segment, uint16_t offset) {
    return far_read8(segment, offset);
}
