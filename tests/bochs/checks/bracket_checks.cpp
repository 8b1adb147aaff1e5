// SPDX-License-Identifier: MIT
// The machine state around the bracket of flashinv/big_real.cpp, and the
// address line 20 gate through the keyboard controller, on the emulated PC.
//
//   STEP limit_before FAULT 0D       a read at FS:10000h in plain real mode
//   RESULT inside_reset_vector XX..  the bytes at FFFFFFF0h inside the bracket
//   STEP inside_all_four RETURN      DS, ES, FS and GS take 32-bit offsets there
//   RESULT segments_kept 1           their visible values survive the bracket
//   RESULT if_before 1, if_inside 0, if_after 1
//                                    interrupts off inside the bracket, back on after
//   RESULT if_from_disabled 0 0      entered with IF 0: 0 inside, still 0 after
//   RESULT timer_after_bracket 1     the real-mode interrupt table still serves
//   STEP limit_after_DS..GS FAULT 0D each register has its 64 KB limit again
//   RESULT a20_after_bracket wrap    the bracket leaves the gate closed
//   RESULT a20_after_DD/DF/DD wrap/open/wrap   the gate alone switches the wrap
#include "flashinv/big_real.h"
#include "platform/dos/far.h"
#include "platform/flat_memory.h"
#include "tests/bochs/harness/harness.h"

namespace {

constexpr uint32_t kAbove64k = 0x10000;
constexpr uint16_t kFsMark = 0x1234, kGsMark = 0x2345;

bool interrupts_enabled() {
    uint32_t flags;
    asm volatile("pushfl\n\tpopl %0" : "=r"(flags));
    return flags & 0x200;
}

// A byte read at offset 10000h through one data segment register, whose
// value is first set to the program's own segment.
enum class Via { ds, es, fs, gs };
template <Via kVia> void read_above_64k() {
    uint8_t v;
    uint16_t seg = near_segment();
    uint32_t off = kAbove64k;
    if constexpr (kVia == Via::ds)
        asm volatile("addr32 movb (%1), %0" : "=q"(v) : "r"(off) : "memory");
    if constexpr (kVia == Via::es)
        asm volatile("movw %w1, %%es\n\taddr32 movb %%es:(%2), %0"
                     : "=q"(v)
                     : "r"(seg), "r"(off)
                     : "memory");
    if constexpr (kVia == Via::fs)
        asm volatile("movw %w1, %%fs\n\taddr32 movb %%fs:(%2), %0"
                     : "=q"(v)
                     : "r"(seg), "r"(off)
                     : "memory");
    if constexpr (kVia == Via::gs)
        asm volatile("movw %w1, %%gs\n\taddr32 movb %%gs:(%2), %0"
                     : "=q"(v)
                     : "r"(seg), "r"(off)
                     : "memory");
    (void)v;
}

void read_flat_above_64k() {
    (void)flat_memory_read_byte(kAbove64k);
}

void all_four_inside() {
    SavedInterruptFlag interrupts;
    set_big_real_mode(interrupts);
    read_above_64k<Via::ds>();
    read_above_64k<Via::es>();
    read_above_64k<Via::fs>();
    read_above_64k<Via::gs>();
    set_real_mode(interrupts);
}

// Whether 100600h is the same byte as 600h (the address wraps at 1 MB), by
// two different values written through FFFFh:0610h and 0000h:0600h.
const char* wrap_state() {
    const uint8_t low = far_read8(0, 0x0600), high = far_read8(0xFFFF, 0x0610);
    far_write8(0, 0x0600, 0x5A);
    far_write8(0xFFFF, 0x0610, 0xA5);
    const bool wraps = far_read8(0, 0x0600) == 0xA5;
    far_write8(0xFFFF, 0x0610, high);
    far_write8(0, 0x0600, low);
    return wraps ? "wrap" : "open";
}

void set_fs_gs(uint16_t fs, uint16_t gs) {
    asm volatile("movw %w0, %%fs\n\tmovw %w1, %%gs" : : "r"(fs), "r"(gs));
}

bool segments_are(uint16_t ds, uint16_t es, uint16_t fs, uint16_t gs) {
    uint16_t now[4];
    asm volatile("movw %%ds, %0\n\tmovw %%es, %1\n\tmovw %%fs, %2\n\tmovw %%gs, %3"
                 : "=r"(now[0]), "=r"(now[1]), "=r"(now[2]), "=r"(now[3]));
    return now[0] == ds && now[1] == es && now[2] == fs && now[3] == gs;
}

// The BIOS's timer tick count at 0040h:006Ch moves within a few ticks' worth
// of instructions while interrupts are enabled.
bool timer_ticks() {
    const uint8_t start = far_read8(0x40, 0x6C);
    for (uint32_t i = 0; i < 2000000; ++i)
        if (far_read8(0x40, 0x6C) != start)
            return true;
    return false;
}

} // namespace

void run_checks() {
    guarded_step("limit_before", read_flat_above_64k);

    asm volatile("sti");
    protocol_line("RESULT if_before %d", interrupts_enabled());
    const uint16_t ds = near_segment();
    set_fs_gs(kFsMark, kGsMark);
    SavedInterruptFlag interrupts;
    set_big_real_mode(interrupts);
    bool kept = segments_are(ds, ds, kFsMark, kGsMark);
    const bool if_inside = interrupts_enabled();
    SavedBiosDecode saved_decode;
    enable_bios_decode(saved_decode);
    uint8_t reset[5];
    for (uint8_t i = 0; i < sizeof reset; ++i)
        reset[i] = flat_memory_read_byte(0xFFFFFFF0u + i);
    set_fs_gs(kFsMark, kGsMark); // flat_memory_read_byte loads FS with 0
    restore_bios_decode(saved_decode);
    set_real_mode(interrupts);
    protocol_line("RESULT if_inside %d", if_inside);
    protocol_line("RESULT if_after %d", interrupts_enabled());
    kept = kept && segments_are(ds, ds, kFsMark, kGsMark);
    protocol_line("RESULT segments_kept %d", kept);
    protocol_line("RESULT inside_reset_vector %02X %02X %02X %02X %02X", reset[0], reset[1],
                  reset[2], reset[3], reset[4]);
    protocol_line("RESULT timer_after_bracket %d", timer_ticks());

    asm volatile("cli");
    set_big_real_mode(interrupts);
    const bool if_inside_from_disabled = interrupts_enabled();
    set_real_mode(interrupts);
    protocol_line("RESULT if_from_disabled %d %d", if_inside_from_disabled, interrupts_enabled());
    asm volatile("sti");

    guarded_step("limit_after_FS", read_flat_above_64k);
    guarded_step("limit_after_DS", read_above_64k<Via::ds>);
    guarded_step("limit_after_ES", read_above_64k<Via::es>);
    guarded_step("limit_after_GS", read_above_64k<Via::gs>);
    protocol_line("RESULT a20_after_bracket %s", wrap_state());

    guarded_step("inside_all_four", all_four_inside);
    asm volatile("sti");

    set_a20_gate(kA20Off);
    protocol_line("RESULT a20_after_DD %s", wrap_state());
    set_a20_gate(kA20On);
    protocol_line("RESULT a20_after_DF %s", wrap_state());
    set_a20_gate(kA20Off);
    protocol_line("RESULT a20_after_DD_again %s", wrap_state());
}
