// SPDX-License-Identifier: MIT
// The parent command interpreter's environment block.
//
// The dos binding finds the block through the program segment prefix and the
// memory control blocks (platform/parent_env_locate.h holds that search as
// logic, tested on the host) and copies it in and out of conventional memory;
// the host binding is the file named by FWKIT_ENVBLK, whose size is the block
// size (1 to 32768 bytes).
#ifndef FWKIT_PLATFORM_PARENT_ENV_H
#define FWKIT_PLATFORM_PARENT_ENV_H

#include <stdint.h>

enum class ParentEnvStatus {
    ok,
    not_found, // "Environment segment not found"
    no_memory, // "Cannot allocate memory for copy of environment block"
};

// Allocates a working copy of the whole parent block and fills it.
// On ok, *copy points to *size bytes that the caller owns.
ParentEnvStatus parent_env_fetch(uint8_t** copy, uint16_t* size);

// Gives back a copy that parent_env_fetch handed out; nothing uses it again.
void parent_env_release(uint8_t* copy);

// Writes size bytes over the whole parent block (the block fetched last).
// On the host the file is replaced in one step; false when that failed and
// the old block stays.
bool parent_env_store(const uint8_t* copy, uint16_t size);

#endif
