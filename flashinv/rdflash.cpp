// SPDX-License-Identifier: MIT
#include "flashinv/rdflash.h"

#include "flashinv/big_real.h"
#include "platform/flat_memory.h"

namespace {

bool signature_at(uint32_t candidate, const uint8_t* signature, uint16_t length) {
    for (uint16_t i = 0; i < length; ++i)
        if (read_flat_byte(candidate + i) != signature[i])
            return false;
    return true;
}

} // namespace

uint16_t get_flash_data(uint32_t block_start, uint32_t block_end, const uint8_t* signature_ptr,
                        uint16_t signature_length, uint8_t* data_ptr, uint32_t data_offset,
                        uint16_t data_length) {
    uint16_t retval = 1;
    SavedInterruptFlag saved_interrupts;
    SavedBiosDecode saved_decode;
    set_big_real_mode(saved_interrupts);
    enable_bios_decode(saved_decode);

    uint32_t candidate = block_start;
    while (!signature_at(candidate, signature_ptr, signature_length)) {
        // Stopping at block_end rather than after the increment keeps a
        // range that ends at FFFFFFFFh from wrapping round to 0 for ever.
        if (candidate >= block_end) {
            retval = 0;
            break;
        }
        ++candidate;
    }
    if (retval) {
        const uint32_t first = candidate + data_offset;
        for (uint16_t i = 0; i < data_length; ++i)
            data_ptr[i] = read_flat_byte(first + i);
    }

    restore_bios_decode(saved_decode);
    set_real_mode(saved_interrupts);
    return retval;
}
