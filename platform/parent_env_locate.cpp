// SPDX-License-Identifier: MIT
#include "platform/parent_env_locate.h"

ParentEnvStatus locate_parent_env(const ConventionalMemory& mem, ParentBlock* block) {
    const uint16_t ppsp = mem.peek_word(mem.own_psp(), kPspParentSegment);
    uint16_t seg = mem.peek_word(ppsp, kPspEnvironmentSegment);

    // DOS 3.20 and older leave the shell's segment field 0; its block is
    // then the memory block right behind the shell's own.
    uint8_t major = 0, minor = 0;
    mem.dos_version(&major, &minor);
    if (seg == 0 && (major < 3 || (major == 3 && minor <= 20)))
        seg = static_cast<uint16_t>(
            ppsp + mem.peek_word(static_cast<uint16_t>(ppsp - 1), kMcbParagraphs) + 1);

    if (seg == 0 || mem.peek_word(static_cast<uint16_t>(seg - 1), kMcbOwner) != ppsp)
        return ParentEnvStatus::not_found;

    const uint16_t size =
        static_cast<uint16_t>(mem.peek_word(static_cast<uint16_t>(seg - 1), kMcbParagraphs) * 16u);
    // A block of 4096 paragraphs or more wraps to a 16-bit size of 0 and
    // could not even hold the closing empty string.
    if (size == 0)
        return ParentEnvStatus::not_found;
    block->segment = seg;
    block->size = size;
    return ParentEnvStatus::ok;
}

ParentEnvStatus fetch_parent_env(const ConventionalMemory& mem, ParentBlock* block,
                                 uint8_t** copy) {
    const ParentEnvStatus found = locate_parent_env(mem, block);
    if (found != ParentEnvStatus::ok)
        return found;
    *copy = mem.allocate(block->size);
    if (*copy == nullptr)
        return ParentEnvStatus::no_memory;
    mem.copy_in(block->segment, *copy, block->size);
    return ParentEnvStatus::ok;
}
