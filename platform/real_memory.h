// SPDX-License-Identifier: MIT
// Reading the first megabyte by real-mode segment and offset.
//
// The dos binding is a plain far read (segment * 16 + offset). The host
// binding reads the machine directory's rom.bin, or /dev/mem without a
// machine.
#ifndef FWKIT_PLATFORM_REAL_MEMORY_H
#define FWKIT_PLATFORM_REAL_MEMORY_H

#include <stdint.h>

// The byte at segment:offset; FFh where nothing answers.
uint8_t real_memory_read_byte(uint16_t segment, uint16_t offset);

#endif
