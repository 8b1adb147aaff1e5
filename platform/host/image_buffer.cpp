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
    // Fresh anonymous memory is zero. Huge pages, where the system gives
    // them, take a large window's first touch with a few hundred page faults
    // instead of one per 4 KB.
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return false;
    madvise(block, size, MADV_HUGEPAGE);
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
    // One block of the repeated pattern, then copies of it (4096 is a
    // multiple of every width).
    uint8_t unit[4] = {static_cast<uint8_t>(pattern), static_cast<uint8_t>(pattern >> 8),
                       static_cast<uint8_t>(pattern >> 16), static_cast<uint8_t>(pattern >> 24)};
    uint8_t block[4096];
    for (size_t i = 0; i < sizeof block; ++i)
        block[i] = unit[i % width];
    while (count >= sizeof block) {
        std::memcpy(p, block, sizeof block);
        p += sizeof block;
        count -= static_cast<uint32_t>(sizeof block);
    }
    std::memcpy(p, block, count);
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
    return std::fread(g_block + offset, 1, count, file);
}

size_t image_buffer_write(FILE* file, uint32_t offset, size_t count) {
    return std::fwrite(g_block + offset, 1, count, file);
}
