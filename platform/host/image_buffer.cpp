// SPDX-License-Identifier: MIT
// Host binding of the image buffer: one flat block of anonymous memory.
#include "platform/image_buffer.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
uint8_t* g_block = nullptr;

// mmap returns a block that starts on a page; a page size above 4 KB only
// makes the populating requests below fail, which the reads make up for.
const uint32_t kPageBytes = 4096;

#if defined(MADV_POPULATE_WRITE)
const int kPopulateWrite = MADV_POPULATE_WRITE;
#else
const int kPopulateWrite = 23; // Linux 5.14; older kernels refuse it with EINVAL
#endif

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

void image_buffer_fill(uint32_t offset, uint32_t count, uint32_t pattern, unsigned width) {
    uint8_t* p = g_block + offset;
    if (width == 1) {
        std::memset(p, static_cast<int>(pattern & 0xFF), count);
        return;
    }
    // The pattern is laid down once at the start of the range and then
    // copied from there, doubling up to 4 KB (which stays in the cache) and
    // in 4 KB pieces after that, so that a store of a few bytes costs no
    // more than those bytes. Every piece starts at a multiple of 16 bytes,
    // which is a multiple of every width.
    uint8_t unit[16];
    for (unsigned i = 0; i < sizeof unit; ++i)
        unit[i] = static_cast<uint8_t>(pattern >> (8 * (i & (width - 1))));
    if (count <= sizeof unit) {
        std::memcpy(p, unit, count);
        return;
    }
    std::memcpy(p, unit, sizeof unit);
    const uint32_t kPiece = 4096;
    uint32_t done = sizeof unit;
    while (done < count) {
        const uint32_t room = count - done;
        const uint32_t n =
            done < kPiece ? (done < room ? done : room) : (kPiece < room ? kPiece : room);
        std::memcpy(p + done, p, n);
        done += n;
    }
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

size_t image_buffer_read(FILE* file, uint32_t offset, size_t count) {
    // In pieces that fit the cache, each populated just before the read
    // fills it: the kernel zeroes the piece's pages in one request instead
    // of one fault per 4 KB, and the read then overwrites them while they
    // are still in the cache. Where the kernel has no such request (before
    // Linux 5.14) the read faults the pages in itself.
    const size_t kPiece = 256 * 1024;
    size_t done = 0;
    while (done < count) {
        const size_t n = count - done < kPiece ? count - done : kPiece;
        // From the start of its first page (madvise takes whole pages; the
        // request leaves pages that are there as they are).
        uint8_t* const at = g_block + offset + done;
        uint8_t* const page = g_block + ((offset + done) & ~uint32_t{kPageBytes - 1});
        madvise(page, static_cast<size_t>(at - page) + n, kPopulateWrite);
        const size_t got = std::fread(at, 1, n, file);
        done += got;
        if (got < n)
            break;
    }
    return done;
}

size_t image_buffer_write(FILE* file, uint32_t offset, size_t count) {
    return std::fwrite(g_block + offset, 1, count, file);
}
