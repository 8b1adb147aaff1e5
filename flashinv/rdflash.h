// SPDX-License-Identifier: MIT
// Finding a byte signature in a range of physical addresses and copying the
// bytes at a fixed distance from it.
#ifndef FWKIT_FLASHINV_RDFLASH_H
#define FWKIT_FLASHINV_RDFLASH_H

#include <stdint.h>

// Tests every candidate address from block_start up to block_end inclusive
// (block_start alone when block_end is below it; the search never wraps past
// FFFFFFFFh) for the signature_length bytes at signature_ptr. At the lowest
// match copies exactly data_length bytes from match + data_offset (32-bit
// wrapping addresses) to data_ptr, adds no terminator, and returns 1. Returns
// 0 without touching data_ptr when there is no match. Runs the whole
// big-real-mode bracket around the search, found or not, with maskable
// interrupts disabled throughout and the interrupt flag as before afterwards.
uint16_t get_flash_data(uint32_t block_start, uint32_t block_end, const uint8_t* signature_ptr,
                        uint16_t signature_length, uint8_t* data_ptr, uint32_t data_offset,
                        uint16_t data_length);

#endif
