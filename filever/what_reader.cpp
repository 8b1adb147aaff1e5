// SPDX-License-Identifier: MIT
// The marker recogniser: it counts the characters of "@(#)" matched so far
// (0 to 3), and once all four are matched collects the text. With nothing
// matched only an '@' can start a marker, so the block is searched with
// memchr; otherwise it goes byte by byte, across block boundaries.
#include "filever/what_reader.h"

#include <string.h>

void init_what_reader(WhatReader* reader, FILE* file, uint8_t* block, size_t block_size) {
    reader->file = file;
    reader->block = block;
    reader->block_size = block_size;
    reader->pos = reader->length = 0;
    reader->failed = reader->at_end = false;
}

namespace {

enum : int { kMarkerMatched = 4 }; // "@(#)" whole: the text follows

// Refills an empty block; false when the stream has no more bytes. A read
// error counts as the end of the stream, so a scan always comes to an end.
bool fill_block(WhatReader* r) {
    if (r->failed) {
        r->at_end = true;
        return false;
    }
    const size_t n = fread(r->block, 1, r->block_size, r->file);
    if (ferror(r->file))
        r->failed = true;
    if (n == 0) {
        r->at_end = true;
        return false;
    }
    r->pos = 0;
    r->length = n;
    return true;
}

} // namespace

char* next_what_text(WhatReader* r) {
    char* const text = r->text;
    size_t kept = 0;
    int matched = 0;
    while (!r->at_end) {
        if (r->pos == r->length && !fill_block(r))
            break;
        if (matched == 0) {
            const uint8_t* at =
                static_cast<const uint8_t*>(memchr(r->block + r->pos, '@', r->length - r->pos));
            if (at == nullptr) {
                r->pos = r->length;
                continue;
            }
            r->pos = static_cast<size_t>(at - r->block) + 1;
            matched = 1;
            continue;
        }
        const uint8_t ch = r->block[r->pos++];
        if (matched == kMarkerMatched) {
            if (ch == 0x00 || ch == 0x0A || ch == 0x0D)
                break;
            if (kept < kWhatTextMax) // a longer text is cut here
                text[kept++] = static_cast<char>(ch);
        } else if (ch == '@') {
            matched = 1;
        } else if ((matched == 1 && ch == '(') || (matched == 2 && ch == '#') ||
                   (matched == 3 && ch == ')')) {
            matched++;
        } else {
            matched = 0;
        }
    }
    text[kept] = 0;
    return text;
}
