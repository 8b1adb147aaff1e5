// SPDX-License-Identifier: MIT
// Host binding of platform/flat_memory.h.
#include "platform/flat_memory.h"
#include "platform/host/physical_memory.h"

uint8_t flat_memory_read_byte(uint32_t address) {
    return physical_byte(address);
}
