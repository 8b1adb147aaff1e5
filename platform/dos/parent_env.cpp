// SPDX-License-Identifier: MIT
// DOS binding of platform/parent_env.h: the operations that the search of
// conventional memory (platform/parent_env_locate.h) is written against, over
// far memory.
#include "platform/parent_env.h"

#include <stdlib.h>

#include "platform/parent_env_locate.h"
#include "platform/dos/dos.h"
#include "platform/dos/far.h"

namespace {

uint16_t own_psp() {
    return __dos_psp;
}

void version(uint8_t* major, uint8_t* minor) {
    uint16_t v = dos_version();
    *major = v & 0xFF;
    *minor = v >> 8;
}

uint16_t peek_word(uint16_t segment, uint16_t offset) {
    return far_read16(segment, offset);
}

void copy_in(uint16_t segment, uint8_t* dest, uint16_t count) {
    far_copy_in(dest, far_linear(segment, 0), count);
}

void copy_out(uint16_t segment, const uint8_t* src, uint16_t count) {
    far_copy_out(far_linear(segment, 0), src, count);
}

uint8_t* allocate(uint16_t count) {
    return static_cast<uint8_t*>(malloc(count));
}

const ConventionalMemory kMemory = {own_psp, version, peek_word, copy_in, copy_out, allocate};

ParentBlock block; // the block fetched last: where the write-back goes

} // namespace

ParentEnvStatus parent_env_fetch(uint8_t** copy, uint16_t* size) {
    ParentEnvStatus s = fetch_parent_env(kMemory, &block, copy);
    if (s == ParentEnvStatus::ok)
        *size = block.size;
    return s;
}

void parent_env_release(uint8_t* copy) {
    free(copy);
}

bool parent_env_store(const uint8_t* copy, uint16_t size) {
    copy_out(block.segment, copy, size);
    return true;
}
