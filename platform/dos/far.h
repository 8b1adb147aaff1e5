// SPDX-License-Identifier: MIT
// Far memory: bytes outside the program's own 64 KB segment, addressed by a
// real-mode segment and offset (byte segment * 16 + offset).
//
// Every access goes through FS, which the compiler never uses; no helper
// expects FS to keep a value between calls.
#ifndef FWKIT_PLATFORM_DOS_FAR_H
#define FWKIT_PLATFORM_DOS_FAR_H

#include <stddef.h>
#include <stdint.h>

inline uint8_t far_read8(uint16_t seg, uint16_t off) {
    uint8_t v;
    uint32_t o = off;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(v) : "r"(seg), "r"(o) : "memory");
    return v;
}

inline uint16_t far_read16(uint16_t seg, uint16_t off) {
    uint16_t v;
    uint32_t o = off;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0" : "=r"(v) : "r"(seg), "r"(o) : "memory");
    return v;
}

inline void far_write8(uint16_t seg, uint16_t off, uint8_t v) {
    uint32_t o = off;
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%1)" : : "r"(seg), "r"(o), "q"(v) : "memory");
}

// The segment of the program's own data (DS): near pointers are offsets in it.
inline uint16_t near_segment() {
    uint16_t s;
    asm("movw %%ds, %0" : "=r"(s));
    return s;
}

// A linear address below 1 MB as a segment:offset pair with offset < 16.
struct FarAddr {
    uint16_t seg;
    uint16_t off;
};
inline FarAddr far_from_linear(uint32_t linear) {
    return FarAddr{static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 15)};
}
inline uint32_t far_linear(uint16_t seg, uint16_t off) {
    return (uint32_t(seg) << 4) + off;
}
inline uint32_t near_linear(const void* p) {
    return far_linear(near_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p)));
}

// Copies between near memory and far memory at any linear address below
// 1 MB; n may exceed 64 KB on the far side.
void far_copy_in(void* dst, uint32_t linear_src, size_t n);
void far_copy_out(uint32_t linear_dst, const void* src, size_t n);
// Copies between two far places; fills far memory.
void far_copy(uint32_t linear_dst, uint32_t linear_src, uint32_t n);
void far_fill(uint32_t linear_dst, uint8_t value, uint32_t n);

#endif
