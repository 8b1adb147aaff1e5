// SPDX-License-Identifier: MIT
// DOS binding of platform/cpu_mode.h: cpu_mode_set, the segment-limit switch
// of big real mode, and the interrupt flag around it. Kept minimal on purpose.
// DOSBox does not enforce real-mode segment limits; the Bochs cases
// (tests/bochs/) run this very object on an emulated processor that does.
//
// The sequence: save ES, FS, GS, DS; store the GDT's linear address and the
// far address of label 2 (where CS is reloaded); CLI, CLD; WBINVD; LGDT; set
// CR0.PE; a near jump to label 1 to flush the prefetch queue; load DS, ES,
// FS, GS with the selector (their hidden limits and attributes now come from
// the descriptor); clear CR0.PE; reload DS with its real-mode value; a far
// jump through real_mode_cs_vector to label 2 reloads CS in real mode; reload
// GS, FS, ES. CS and SS are never loaded with a selector, the IDT is not
// touched, and the switch enables no interrupts: its caller brackets it with
// interrupts_disable and interrupts_restore.
//
// The labels are local numeric ones, so that the compiler may inline or copy
// the function without defining a label twice.
#include "platform/cpu_mode.h"

#include "platform/dos/far.h"

namespace {

struct SegmentDescriptor {
    uint16_t limit_low;       // limit 15-0
    uint16_t base_low;        // base 15-0
    uint8_t base_mid;         // base 23-16
    uint8_t access;           // present, DPL 0, read/write data
    uint8_t limit_high_flags; // limit 19-16, G (bit 7), D/B (bit 6)
    uint8_t base_high;        // base 31-24
} __attribute__((packed));

struct GdtOperand {
    uint16_t limit;
    uint32_t base; // linear address of descriptor_table
} __attribute__((packed));

constexpr uint16_t kInterruptFlag = 0x0200; // IF, bit 9 of FLAGS

struct FarVector {
    uint16_t offset, segment;
} __attribute__((packed));

// The null descriptor's contents are never used.
__attribute__((aligned(8))) SegmentDescriptor descriptor_table[3] = {
    {0x0017, 0x0438, 0x0F, 0x93, 0x00, 0x00},
    {0xFFFF, 0x0000, 0x00, 0x93, 0x8F, 0x00}, // 08h: base 0, 4 GB
    {0xFFFF, 0x0000, 0x00, 0x93, 0x00, 0x00}, // 10h: base 0, 64 KB
};

static_assert(kSelectorFlat == 1 * sizeof(SegmentDescriptor), "the 4 GB descriptor");
static_assert(kSelectorReal == 2 * sizeof(SegmentDescriptor), "the 64 KB descriptor");

GdtOperand descriptor_table_operand = {0x0017, 0};
FarVector real_mode_cs_vector;

} // namespace

void cpu_mode_set(uint8_t selector) {
    descriptor_table_operand.base = near_linear(descriptor_table);
    uint16_t cs;
    asm volatile("movw %%cs, %0" : "=r"(cs));
    real_mode_cs_vector.segment = cs;
    uint16_t sel = selector;
    asm volatile(
        "pushw %%es\n\t"
        "pushw %%fs\n\t"
        "pushw %%gs\n\t"
        "pushw %%ds\n\t"
        "movw $2f, %[vec_off]\n\t"
        "cli\n\t"
        "cld\n\t"
        "wbinvd\n\t"
        "lgdtl %[gdt]\n\t"
        "movl %%cr0, %%eax\n\t"
        "orb $1, %%al\n\t"
        "movl %%eax, %%cr0\n\t"
        "jmp 1f\n"
        "1:\n\t"
        "movw %w[sel], %%ds\n\t"
        "movw %w[sel], %%es\n\t"
        "movw %w[sel], %%fs\n\t"
        "movw %w[sel], %%gs\n\t"
        "andb $0xFE, %%al\n\t"
        "movl %%eax, %%cr0\n\t"
        "popw %%ds\n\t"
        "ljmpw *%[vec]\n"
        "2:\n\t"
        "popw %%gs\n\t"
        "popw %%fs\n\t"
        "popw %%es"
        : [vec_off] "=m"(real_mode_cs_vector.offset)
        : [gdt] "m"(descriptor_table_operand), [sel] "r"(sel), [vec] "m"(real_mode_cs_vector)
        : "eax", "memory", "cc");
}

SavedInterruptFlag interrupts_disable() {
    uint16_t flags;
    asm volatile("pushfw\n\t"
                 "popw %0\n\t"
                 "cli"
                 : "=r"(flags)
                 :
                 : "memory");
    return {(flags & kInterruptFlag) != 0};
}

void interrupts_restore(const SavedInterruptFlag& saved) {
    if (saved.enabled)
        asm volatile("sti" : : : "memory");
    else
        asm volatile("cli" : : : "memory");
}
