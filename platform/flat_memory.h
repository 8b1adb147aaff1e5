// SPDX-License-Identifier: MIT
// Reading the 4 GB physical address space by 32-bit address.
//
// The dos binding reads through a data segment register that holds 0 with a
// 32-bit offset, which works only in big real mode (flashinv/big_real.h sets
// it up around every use). The host binding reads the machine directory's
// flash.bin and rom.bin, or /dev/mem without a machine.
#ifndef FWKIT_PLATFORM_FLAT_MEMORY_H
#define FWKIT_PLATFORM_FLAT_MEMORY_H

#include <stdint.h>

// The byte at physical address `address`; FFh where nothing answers.
// Reading has no side effects.
uint8_t flat_memory_read_byte(uint32_t address);

#endif
