// SPDX-License-Identifier: MIT
// The marker recogniser: it counts the characters of "@(#)" matched so far
// (0 to 3), and once all four are matched collects the text. With nothing
// matched the block is searched for a whole marker with memchr; a marker
// that a block boundary cuts leaves its first characters matched, and its
// rest is compared at the start of the next block.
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
const uint8_t kMarker[kMarkerMatched] = {'@', '(', '#', ')'};

bool marker_at(const uint8_t* p) {
    return p[0] == '@' && p[1] == '(' && p[2] == '#' && p[3] == ')';
}

// The position of the first whole marker in b[from, to), or to. memchr looks
// for the marker's first and last characters in turn, each search starting
// behind the candidate that the other one refuted, so that an image full of
// either character (all '@', all ')') is still passed over at memchr's pace.
size_t find_marker(const uint8_t* b, size_t from, size_t to) {
    size_t i = from; // no marker starts before i
    bool by_first = true;
    while (to - i >= kMarkerMatched) {
        if (by_first) {
            const void* at = memchr(b + i, '@', to - (kMarkerMatched - 1) - i);
            if (at == nullptr)
                return to;
            i = static_cast<size_t>(static_cast<const uint8_t*>(at) - b);
        } else {
            const size_t last = i + kMarkerMatched - 1;
            const void* at = memchr(b + last, ')', to - last);
            if (at == nullptr)
                return to;
            i = static_cast<size_t>(static_cast<const uint8_t*>(at) - b) - (kMarkerMatched - 1);
        }
        if (marker_at(b + i))
            return i;
        i++;
        by_first = !by_first;
    }
    return to;
}

// How many characters of a marker the last bytes of b[from, to) begin: a
// marker that the block's end cuts (0 to 3).
int partial_marker(const uint8_t* b, size_t from, size_t to) {
    for (int k = kMarkerMatched - 1; k > 0; k--)
        if (to - from >= static_cast<size_t>(k) && memcmp(b + to - k, kMarker, k) == 0)
            return k;
    return 0;
}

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
            const size_t at = find_marker(r->block, r->pos, r->length);
            if (at < r->length) {
                r->pos = at + kMarkerMatched;
                matched = kMarkerMatched;
            } else {
                matched = partial_marker(r->block, r->pos, r->length);
                r->pos = r->length;
            }
            continue;
        }
        if (matched < kMarkerMatched) {
            // A marker that the last block's end cut: its next character, or
            // back to the search, which looks at this byte again.
            if (r->block[r->pos] == kMarker[matched]) {
                r->pos++;
                matched++;
            } else {
                matched = 0;
            }
            continue;
        }
        const uint8_t ch = r->block[r->pos++];
        if (ch == 0x00 || ch == 0x0A || ch == 0x0D)
            break;
        if (kept < kWhatTextMax) // a longer text is cut here
            text[kept++] = static_cast<char>(ch);
    }
    text[kept] = 0;
    return text;
}
