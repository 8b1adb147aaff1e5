// SPDX-License-Identifier: MIT
#include "romprobe/which_mode.h"

#include "platform/boot_block.h"
#include "platform/real_memory.h"

namespace {

// Segment times 16 gives the physical addresses F0000h and FC000h.
const uint16_t kSignatureSegments[] = {0xF000, 0xFC00}; // offset 0

bool signature_at(uint16_t segment) {
    // Stops at the first mismatch. The cast keeps a signature byte of 80h or more from being
    // sign-extended where char is signed.
    for (uint16_t i = 0; i < kBootBlockSignatureLength; ++i)
        if (real_memory_read_byte(segment, i) != static_cast<uint8_t>(kBootBlockSignature[i]))
            return false;
    return true;
}

} // namespace

uint8_t which_mode() {
    for (uint16_t segment : kSignatureSegments)
        if (signature_at(segment))
            return kRecoveryMode;
    return kNormalMode;
}
