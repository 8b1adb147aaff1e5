// SPDX-License-Identifier: MIT
// Far copies. Each run of bytes is cut where a 64 KB offset would wrap, so
// the 16-bit string operations below never cross a segment end.
#include "platform/dos/far.h"

namespace {

// One copy of at most FFF0h bytes from seg_src:off_src to seg_dst:off_dst,
// offsets below 16 (normalised), so neither side wraps.
void copy_run(uint16_t dseg, uint16_t doff, uint16_t sseg, uint16_t soff, uint16_t n) {
    asm volatile("pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "movw %w0, %%es\n\t"
                 "movw %w2, %%ds\n\t"
                 "rep movsb\n\t"
                 "popw %%es\n\t"
                 "popw %%ds"
                 : "+r"(dseg), "+D"(doff), "+r"(sseg), "+S"(soff), "+c"(n)
                 :
                 : "memory");
}

void fill_run(uint16_t dseg, uint16_t doff, uint8_t v, uint16_t n) {
    asm volatile("pushw %%es\n\t"
                 "movw %w0, %%es\n\t"
                 "rep stosb\n\t"
                 "popw %%es"
                 : "+r"(dseg), "+D"(doff), "+c"(n)
                 : "a"(v)
                 : "memory");
}

const uint32_t kRun = 0xFFF0;

} // namespace

void far_copy(uint32_t dst, uint32_t src, uint32_t n) {
    while (n) {
        uint16_t run = n > kRun ? kRun : static_cast<uint16_t>(n);
        FarAddr d = far_from_linear(dst), s = far_from_linear(src);
        if (dst > src && dst < src + n) {
            // Overlap towards higher addresses: copy the last run first, backwards
            // byte by byte so that no byte is read after it was overwritten.
            for (uint32_t i = n; i-- > 0;) {
                FarAddr di = far_from_linear(dst + i), si = far_from_linear(src + i);
                far_write8(di.seg, di.off, far_read8(si.seg, si.off));
            }
            return;
        }
        copy_run(d.seg, d.off, s.seg, s.off, run);
        dst += run;
        src += run;
        n -= run;
    }
}

void far_fill(uint32_t dst, uint8_t value, uint32_t n) {
    while (n) {
        uint16_t run = n > kRun ? kRun : static_cast<uint16_t>(n);
        FarAddr d = far_from_linear(dst);
        fill_run(d.seg, d.off, value, run);
        dst += run;
        n -= run;
    }
}

void far_copy_in(void* dst, uint32_t src, size_t n) {
    far_copy(near_linear(dst), src, n);
}
void far_copy_out(uint32_t dst, const void* src, size_t n) {
    far_copy(dst, near_linear(src), n);
}
