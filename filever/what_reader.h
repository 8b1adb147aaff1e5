// SPDX-License-Identifier: MIT
// Version markers in image files: next_what_text collects the text behind
// the next "@(#)" marker of a stream.
#ifndef FWKIT_FILEVER_WHAT_READER_H
#define FWKIT_FILEVER_WHAT_READER_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

// The longest marker text kept, without its NUL; the rest of a longer one
// is skipped.
enum : size_t { kWhatTextMax = 99 };

// An input stream read in blocks, so that long stretches without '@' are
// passed over with memchr. The block buffer is the caller's.
struct WhatReader {
    FILE* file;
    uint8_t* block;
    size_t block_size;
    size_t pos, length;          // unread bytes of the block: block[pos..length)
    bool failed;                 // a read failed: no further reads
    bool at_end;                 // a read found no more bytes (end of stream or failure)
    char text[kWhatTextMax + 1]; // the text that next_what_text found last
};

void init_what_reader(WhatReader* reader, FILE* file, uint8_t* block, size_t block_size);

// True once a read has found the end of the stream (or failed).
inline bool what_reader_at_end(const WhatReader& reader) {
    return reader.at_end;
}

// The text behind the next marker, up to (not including) the next NUL, LF or
// CR, or up to the end of the stream; "" when the stream ends first. The
// result is the reader's text, which the next call overwrites. A read error
// ends the stream there.
char* next_what_text(WhatReader* reader);

#endif
