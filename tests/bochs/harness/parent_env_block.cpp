// SPDX-License-Identifier: MIT
// The harness's binding of platform/parent_env.h: the parent's environment
// block is a block in the program's own memory, empty at start, that a check
// prints afterwards (print_parent_env) as ENV lines.
#include <string.h>

#include "platform/parent_env.h"
#include "tests/bochs/harness/harness.h"
#include "tests/bochs/harness/parent_env_block.h"

namespace {
// One byte more than the block, always 0, so that reading an entry stops
// inside the buffer whatever the block holds.
uint8_t parent_block[kParentEnvSize + 1];
uint8_t working_copy[kParentEnvSize];
} // namespace

ParentEnvStatus parent_env_fetch(uint8_t** copy, uint16_t* size) {
    memcpy(working_copy, parent_block, sizeof working_copy);
    *copy = working_copy;
    *size = sizeof working_copy;
    return ParentEnvStatus::ok;
}

void parent_env_release(uint8_t*) {}

bool parent_env_store(const uint8_t* copy, uint16_t size) {
    memcpy(parent_block, copy, size < kParentEnvSize ? size : kParentEnvSize);
    return true;
}

void print_parent_env() {
    // Entries up to the closing empty string.
    for (uint16_t at = 0; at < kParentEnvSize && parent_block[at];) {
        const char* entry = reinterpret_cast<const char*>(parent_block + at);
        protocol_line("ENV %s", entry);
        at = static_cast<uint16_t>(at + strlen(entry) + 1);
    }
}
