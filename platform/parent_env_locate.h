// SPDX-License-Identifier: MIT
// Finding the parent's environment block in conventional memory, written once
// against the few operations that real-mode DOS offers. The dos binding of
// platform/parent_env.h supplies the operations; host tests supply a model of
// the first megabyte with program segment prefixes and memory control blocks.
#ifndef FWKIT_PLATFORM_PARENT_ENV_LOCATE_H
#define FWKIT_PLATFORM_PARENT_ENV_LOCATE_H

#include <stdint.h>

#include "platform/parent_env.h"

// Conventional memory as segment:offset (byte segment * 16 + offset).
struct ConventionalMemory {
    uint16_t (*own_psp)();                                            // as DOS passed it at start
    void (*dos_version)(uint8_t* major, uint8_t* minor);              // INT 21h 30h: AL, AH
    uint16_t (*peek_word)(uint16_t segment, uint16_t offset);         // little-endian
    void (*copy_in)(uint16_t segment, uint8_t* dest, uint16_t count); // from segment:0
    void (*copy_out)(uint16_t segment, const uint8_t* src, uint16_t count); // to segment:0
    uint8_t* (*allocate)(uint16_t count); // nullptr when there is no room
};

// Program segment prefix and memory control block fields.
enum : uint16_t {
    kPspParentSegment = 0x16,
    kPspEnvironmentSegment = 0x2C,
    kMcbOwner = 1,
    kMcbParagraphs = 3,
};

struct ParentBlock {
    uint16_t segment; // the block starts at segment:0
    uint16_t size;    // bytes, from its memory control block
};

// The parent's block: its segment and size, or not_found.
ParentEnvStatus locate_parent_env(const ConventionalMemory& mem, ParentBlock* block);

// locate_parent_env, then a working copy of the whole block in *copy.
ParentEnvStatus fetch_parent_env(const ConventionalMemory& mem, ParentBlock* block, uint8_t** copy);

#endif
