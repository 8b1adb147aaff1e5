// SPDX-License-Identifier: MIT
#include "flashinv/rdflash.h"

#include "flashinv/big_real.h"
#include "platform/flat_memory.h"

namespace {

bool signature_at(uint32_t candidate, const uint8_t* signature, uint16_t length) {
    for (uint16_t i = 0; i < length; ++i)
        if (flat_memory_read_byte(candidate + i) != signature[i])
            return false;
    return true;
}

} // namespace

bool get_flash_data(const FlashRecordPlace& place, uint8_t* data) {
    bool found = true;
    SavedInterruptFlag saved_interrupts;
    SavedBiosDecode saved_decode;
    set_big_real_mode(saved_interrupts);
    enable_bios_decode(saved_decode);

    uint32_t candidate = place.block_start;
    while (!signature_at(candidate, place.signature, place.signature_length)) {
        // Stopping at block_end rather than after the increment keeps a
        // range that ends at FFFFFFFFh from wrapping round to 0 for ever.
        if (candidate >= place.block_end) {
            found = false;
            break;
        }
        ++candidate;
    }
    if (found) {
        const uint32_t first = candidate + place.data_offset;
        for (uint16_t i = 0; i < place.data_length; ++i)
            data[i] = flat_memory_read_byte(first + i);
    }

    restore_bios_decode(saved_decode);
    set_real_mode(saved_interrupts);
    return found;
}
