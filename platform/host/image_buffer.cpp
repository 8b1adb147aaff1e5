// SPDX-License-Identifier: MIT
// Host binding of the image buffer: one flat block of anonymous memory, over
// which a large input's file may lend its pages (lent_pages.h).
#include "platform/image_buffer.h"

#include <errno.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host/lent_pages.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
uint8_t* g_block = nullptr;

// mmap returns a block that starts on a page; a page size above 4 KB only
// makes the populating and lending requests below fail, which the stores and
// reads make up for.
const uint32_t kPageBytes = 4096;

#if defined(MADV_POPULATE_WRITE)
const int kPopulateWrite = MADV_POPULATE_WRITE;
#else
const int kPopulateWrite = 23; // Linux 5.14; older kernels refuse it with EINVAL
#endif

// Fresh memory is populated, and large reads copied, in pieces that fit the
// cache: the kernel zeroes a piece's pages in one request instead of one
// fault per 4 KB, and the store or read that follows overwrites them while
// they are still in the cache. Where the kernel has no such request (before
// Linux 5.14) the stores fault the pages in themselves.
const uint32_t kPiece = 256 * 1024;

// Reads and fills below this size are copied and stored: lending costs a few
// system calls and a mapping of its own.
const uint32_t kLendMin = 64 * 1024;

// The bytes from offset to the next page boundary of the block.
uint32_t bytes_to_page(uint32_t offset) {
    return (kPageBytes - offset % kPageBytes) % kPageBytes;
}

// From the start of the first page (madvise takes whole pages); the request
// leaves pages that are there as they are.
void populate(uint8_t* at, size_t count) {
    uint8_t* const page = g_block + ((at - g_block) & ~uintptr_t{kPageBytes - 1});
    madvise(page, static_cast<size_t>(at - page) + count, kPopulateWrite);
}

#if !defined(__SSE2__)
// Adds the eight bytes of w into four 16-bit lanes of acc.
inline uint64_t add_lanes(uint64_t acc, uint64_t w) {
    const uint64_t even = 0x00FF00FF00FF00FFull;
    return acc + (w & even) + ((w >> 8) & even);
}

inline uint8_t fold_lanes(uint64_t acc) {
    uint64_t s = (acc & 0xFFFF) + ((acc >> 16) & 0xFFFF) + ((acc >> 32) & 0xFFFF) + (acc >> 48);
    return static_cast<uint8_t>(s);
}
#endif
} // namespace

bool image_buffer_create(uint32_t size) {
    // Fresh anonymous memory is zero, in plain pages that are faulted in as
    // they are first touched: no huge pages, whose zeroing at the first
    // touch costs several times the work on a machine that has handed its
    // idle memory back to a host (virtual machines commonly do), and no
    // population of the whole window up front, which a script that uses
    // part of a large window would pay for in full.
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return false;
    g_block = static_cast<uint8_t*>(block);
    return true;
}

uint8_t image_buffer_get(uint32_t offset) {
    return g_block[offset];
}

void image_buffer_put(uint32_t offset, uint8_t value) {
    g_block[offset] = value;
}

namespace {
// Stores count bytes of the 16-byte unit, repeated, from p on. A large range
// goes in pieces, each populated just before it is stored to; a small one
// leaves the pages to its stores.
void lay_pattern(uint8_t* p, uint32_t count, const uint8_t unit[16], bool one_byte) {
    const bool large = count >= kPiece;
    if (one_byte) {
        for (uint32_t done = 0; done < count;) {
            const uint32_t n = count - done < kPiece ? count - done : kPiece;
            if (large)
                populate(p + done, n);
            std::memset(p + done, unit[0], n);
            done += n;
        }
        return;
    }
    // The unit is laid down once at the start of the range and then copied
    // from there, doubling up to 4 KB (which stays in the cache) and in 4 KB
    // blocks after that, so that a store of a few bytes costs no more than
    // those bytes. Every block starts at a multiple of 16 bytes, where the
    // unit starts again.
    if (count <= 16) {
        std::memcpy(p, unit, count);
        return;
    }
    if (large)
        populate(p, kPiece);
    std::memcpy(p, unit, 16);
    const uint32_t kBlock = 4096;
    uint32_t done = 16;
    while (done < count) {
        const uint32_t room = count - done;
        const uint32_t n =
            done < kBlock ? (done < room ? done : room) : (kBlock < room ? kBlock : room);
        if (large && done % kPiece == 0) // every piece starts on a 4 KB step
            populate(p + done, room < kPiece ? room : kPiece);
        std::memcpy(p + done, p, n);
        done += n;
    }
}
} // namespace

bool image_buffer_fill(uint32_t offset, uint32_t count, uint32_t pattern, unsigned width) {
    uint8_t* p = g_block + offset;
    uint8_t unit[16];
    for (unsigned i = 0; i < sizeof unit; ++i)
        unit[i] = static_cast<uint8_t>(pattern >> (8 * (i & (width - 1))));
    // The whole pages of a large fill are lent by a file of the pattern
    // (lent_pages.h), which the bytes before and after them continue.
    const uint32_t head = bytes_to_page(offset);
    if (count >= kLendMin + head) {
        const uint32_t pages = (count - head) & ~(kPageBytes - 1);
        uint8_t phased[16]; // the unit as it goes on at the first whole page
        for (unsigned i = 0; i < sizeof phased; ++i)
            phased[i] = unit[(i + head) % 16];
        switch (lent_pattern_map(p + head, pages, phased)) {
        case PatternLending::mapped:
            lay_pattern(p, head, unit, width == 1);
            lay_pattern(p + head + pages, count - head - pages, phased, width == 1);
            return true;
        case PatternLending::memory_lost:
            return false;
        case PatternLending::declined:
            break;
        }
    }
    if (!lent_input_forget(p, count))
        return false;
    lay_pattern(p, count, unit, width == 1);
    return true;
}

void image_buffer_map(uint32_t offset, uint32_t count, ByteMap map, uint32_t operand) {
    uint8_t* p = g_block + offset;
    for (uint32_t i = 0; i < count; ++i)
        p[i] = map(p[i], operand);
}

uint8_t image_buffer_sum(uint32_t offset, uint32_t count) {
    const uint8_t* p = g_block + offset;
    uint64_t total = 0;
#if defined(__SSE2__)
    // PSADBW against zero adds each 8 bytes into a 64-bit lane, which no
    // count of a 32-bit size can overflow.
    const __m128i zero = _mm_setzero_si128();
    __m128i acc0 = zero, acc1 = zero;
    for (; count >= 32; p += 32, count -= 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        acc0 = _mm_add_epi64(acc0, _mm_sad_epu8(a, zero));
        acc1 = _mm_add_epi64(acc1, _mm_sad_epu8(b, zero));
    }
    uint64_t lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), _mm_add_epi64(acc0, acc1));
    total = lanes[0] + lanes[1];
#else
    // 16-bit lanes take 128 words of 8 bytes (at most 128 * 2 * 255 per lane)
    // before they are folded.
    for (; count >= 8 * 128; p += 8 * 128, count -= 8 * 128) {
        uint64_t acc[4] = {0, 0, 0, 0};
        for (int i = 0; i < 128; i += 4) {
            uint64_t w[4];
            std::memcpy(w, p + 8 * i, sizeof w);
            for (int k = 0; k < 4; ++k)
                acc[k] = add_lanes(acc[k], w[k]);
        }
        for (int k = 0; k < 4; ++k)
            total += fold_lanes(acc[k]);
    }
#endif
    while (count--)
        total += *p++;
    return static_cast<uint8_t>(total);
}

namespace {
// Copies count bytes from the stream into the block at offset, a large
// count in pieces that are each populated just before the read that fills
// them (a small one leaves its few pages to the read).
size_t copy_in(FILE* file, uint32_t offset, size_t count) {
    size_t done = 0;
    while (done < count) {
        const size_t n = count - done < kPiece ? count - done : kPiece;
        if (count >= kLendMin)
            populate(g_block + offset + done, n);
        const size_t got = std::fread(g_block + offset + done, 1, n, file);
        done += got;
        if (got < n)
            break;
    }
    return done;
}
} // namespace

size_t image_buffer_read(FILE* file, uint32_t offset, size_t count) {
    // A large read takes the pages of the file that face whole pages of the
    // window as lent pages (lent_pages.h) where it can; the bytes before and
    // after them, and every byte of a file that cannot lend, are copied.
    size_t done = 0;
    const off_t at = count >= kLendMin ? ftello(file) : -1;
    const size_t head = bytes_to_page(offset);
    if (at >= 0 && (static_cast<uint64_t>(at) + head) % kPageBytes == 0 &&
        count - head >= kLendMin) {
        const size_t pages = (count - head) & ~size_t{kPageBytes - 1};
        done = copy_in(file, offset, head);
        if (done < head)
            return done;
        const off_t from = at + static_cast<off_t>(head);
        if (lent_input_map(fileno(file), from, g_block + offset + head, pages) &&
            fseeko(file, from + static_cast<off_t>(pages), SEEK_SET) == 0)
            done += pages;
    }
    return done + copy_in(file, offset + static_cast<uint32_t>(done), count - done);
}

size_t image_buffer_write(FILE* file, uint32_t offset, size_t count) {
    if (lent_input_lost()) {
        errno = ENOMEM;
        return 0;
    }
    return std::fwrite(g_block + offset, 1, count, file);
}
