// SPDX-License-Identifier: MIT
// DOS binding of platform/image_buffer.h: one DOS memory block (INT 21h 48h)
// outside the program's segment, reached by linear address and far copies.
// File data passes through a small near bounce buffer.
#include "platform/image_buffer.h"

#include "platform/dos/dos.h"
#include "platform/dos/far.h"

namespace {

// Keeps one image in a DOS memory block and gives byte, fill, map, sum and file access to it by
// offset. image_buffer_create must succeed before the other calls, because it sets the base they
// add their offsets to. Single bytes go through a segment and offset pair worked out anew for each
// access, while file transfers move in pieces through the shared bounce array. Offsets and counts
// are not checked against the block's size, so callers must stay inside it.
uint32_t base; // linear address of the block
const size_t kBounce = 2048;
uint8_t bounce[kBounce];

FarAddr at(uint32_t offset) {
    return far_from_linear(base + offset);
}

} // namespace

bool image_buffer_create(uint32_t size) {
    // Rounds up to 16-byte paragraphs: 17 bytes give (17 + 15) / 16 = 2. DOS takes the paragraph
    // count as 16 bits, hence the limit below.
    uint32_t paras = (size + 15) / 16;
    if (size == 0 || paras > 0xFFFF)
        return false;
    uint16_t seg = dos_alloc(static_cast<uint16_t>(paras));
    if (seg == 0)
        return false;
    base = far_linear(seg, 0);
    far_fill(base, 0, size);
    return true;
}

uint8_t image_buffer_get(uint32_t offset) {
    FarAddr a = at(offset);
    return far_read8(a.seg, a.off);
}

void image_buffer_put(uint32_t offset, uint8_t value) {
    FarAddr a = at(offset);
    far_write8(a.seg, a.off, value);
}

bool image_buffer_fill(uint32_t offset, uint32_t count, uint32_t pattern, unsigned width) {
    if (width == 1) {
        far_fill(base + offset, static_cast<uint8_t>(pattern), count);
        return true;
    }
    // count is in bytes, not in elements, and the pattern goes in low byte first: 0x1234 with
    // width 2 gives 34 12 34 12.
    for (uint32_t i = 0; i < count; ++i)
        image_buffer_put(offset + i, static_cast<uint8_t>(pattern >> (8 * (i % width))));
    return true;
}

void image_buffer_map(uint32_t offset, uint32_t count, ByteMap map, uint32_t operand) {
    for (uint32_t i = 0; i < count; ++i)
        image_buffer_put(offset + i, map(image_buffer_get(offset + i), operand));
}

uint8_t image_buffer_sum(uint32_t offset, uint32_t count) {
    uint8_t sum = 0;
    for (uint32_t i = 0; i < count; ++i)
        sum = static_cast<uint8_t>(sum + image_buffer_get(offset + i));
    return sum;
}

size_t image_buffer_read(FILE* file, uint32_t offset, size_t count) {
    size_t done = 0;
    while (done < count) {
        size_t want = count - done < kBounce ? count - done : kBounce;
        size_t got = fread(bounce, 1, want, file);
        far_copy_out(base + offset + done, bounce, got);
        done += got;
        // A short read means end of file or an error; what did arrive is already stored and
        // counted.
        if (got < want)
            break;
    }
    return done;
}

size_t image_buffer_write(FILE* file, uint32_t offset, size_t count) {
    size_t done = 0;
    while (done < count) {
        size_t want = count - done < kBounce ? count - done : kBounce;
        far_copy_in(bounce, base + offset + done, want);
        size_t put = fwrite(bounce, 1, want, file);
        done += put;
        if (put < want)
            break;
    }
    return done;
}
