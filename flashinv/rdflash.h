// SPDX-License-Identifier: MIT
// Finding a byte signature in a range of physical addresses and copying the
// bytes at a fixed distance from it.
#ifndef FWKIT_FLASHINV_RDFLASH_H
#define FWKIT_FLASHINV_RDFLASH_H

#include <stdint.h>

// Where a record's signature may begin and where its value lies behind it.
struct FlashRecordPlace {
    uint32_t block_start; // first address at which the signature may begin
    uint32_t block_end;   // last such address; below block_start: block_start alone
    const uint8_t* signature;
    uint16_t signature_length;
    uint32_t data_offset; // from the signature's first byte to the value
    uint16_t data_length;
};

// Tests every candidate address from block_start up to block_end inclusive
// (block_start alone when block_end is below it; the search never wraps past
// FFFFFFFFh) for the signature. At the lowest match copies exactly
// data_length bytes from match + data_offset (32-bit wrapping addresses) to
// data, adds no terminator, and returns true. Returns false without touching
// data when there is no match. Runs the whole big-real-mode bracket around
// the search, found or not, with maskable interrupts disabled throughout and
// the interrupt flag as before afterwards.
bool get_flash_data(const FlashRecordPlace& place, uint8_t* data);

#endif
