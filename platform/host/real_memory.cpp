// SPDX-License-Identifier: MIT
// Host binding of platform/real_memory.h.
#include "platform/real_memory.h"
#include "platform/host/physical_memory.h"

uint8_t real_memory_read_byte(uint16_t segment, uint16_t offset) {
    return physical_byte(uint32_t(segment) * 16u + offset);
}
