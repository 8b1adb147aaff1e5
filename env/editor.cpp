// SPDX-License-Identifier: MIT
// The block editor: deletes and appends NAME=value entries in the working copy.
// Every scan stops at the end of the copy, even when the list inside it is not
// closed (a block that DOS never hands out, but a file on the host may hold).
#include "env/env.h"

#include <string.h>

namespace {

// Offset of the byte that ends the string starting at `from` (its NUL), or
// the copy's size when the string runs to the end of the copy.
size_t string_end(const EnvBlock& block, size_t from) {
    while (from < block.size && block.bytes[from] != 0)
        from++;
    return from;
}

// Offset of the closing empty string, or the copy's size when the list is
// not closed within the copy.
size_t list_end(const EnvBlock& block) {
    size_t pos = 0;
    while (pos < block.size && block.bytes[pos] != 0)
        pos = string_end(block, pos) + 1;
    return pos < block.size ? pos : block.size;
}

} // namespace

void delete_env_var(EnvBlock* block, const char* name) {
    uint8_t* const bytes = block->bytes;
    const size_t size = block->size;
    const size_t len = strlen(name);
    const size_t end = list_end(*block);
    for (size_t p = 0; p < end;) {
        const size_t entry_end = string_end(*block, p);
        // The '=' test first: a name that is a prefix of a longer one never
        // matches it.
        if (p + len < entry_end && bytes[p + len] == '=' && memcmp(bytes + p, name, len) == 0) {
            const size_t next = entry_end < size ? entry_end + 1 : size;
            // Move the rest of the list, its closing NUL included, over the
            // entry; the bytes behind the new end keep their stale content.
            const size_t stop = end < size ? end + 1 : size;
            const size_t moved = stop - next;
            memmove(bytes + p, bytes + next, moved);
            if (end == size) {
                // The list was not closed within the copy: end its last
                // entry and close it in the room the entry left.
                bytes[p + moved] = 0;
                if (p + moved + 1 < size)
                    bytes[p + moved + 1] = 0;
            }
            return;
        }
        p = entry_end + 1;
    }
}

EnvStatus add_env_var(EnvBlock* block, const char* name, const char* value) {
    const size_t end = list_end(*block);
    const size_t len_name = strlen(name), len_value = strlen(value);
    // Computed in size_t, so no length wraps around and passes the test; the
    // new closing NUL never lands on the last byte of the copy.
    if (end + len_name + len_value + 3 >= block->size)
        return EnvStatus::no_room;
    uint8_t* p = block->bytes + end;
    memcpy(p, name, len_name);
    p += len_name;
    *p++ = '=';
    memcpy(p, value, len_value);
    p += len_value;
    *p++ = 0; // ends the entry
    *p = 0;   // the new closing empty string
    return EnvStatus::ok;
}

const char* next_env_entry(const EnvBlock& block, size_t* pos, size_t* length) {
    if (*pos >= block.size || block.bytes[*pos] == 0)
        return nullptr;
    const size_t end = string_end(block, *pos);
    const char* entry = reinterpret_cast<const char*>(block.bytes + *pos);
    *length = end - *pos;
    *pos = end + 1;
    return entry;
}

void strip_spaces(char* s) {
    char* out = s;
    for (const char* in = s; *in != 0; in++)
        if (*in != ' ')
            *out++ = *in;
    *out = 0;
}
