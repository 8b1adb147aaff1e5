// SPDX-License-Identifier: MIT
#include "tests/dos/update_service/caller_rules.h"

#include "platform/parent_env_locate.h"
#include "platform/bios_update.h"
#include "platform/dos/far.h"
#include "tests/dos/update_service/service.h"

namespace {

constexpr uint16_t kInterruptFlag = 0x0200;
constexpr uint16_t kEntrySp = kServiceStackBytes - 4; // the old SS and SP pushed
// SS was pushed first and so lies above SP: with the 32 KB stack, the old SP is at offset 7FFCh
// and the old SS at 7FFEh.
constexpr uint16_t kSavedSp = kEntrySp, kSavedSs = kEntrySp + 2;
constexpr uint16_t kMaxBlocks = 1024; // a chain longer than this is broken

// Linear addresses [start, end).
struct Span {
    uint32_t start, end;
};

Span span(uint16_t seg, uint16_t off, uint32_t size) {
    // The sum is 32 bits wide, so a 64 KB size fits and the end may pass the segment's last
    // offset; a span does not show that an offset would wrap.
    const uint32_t start = far_linear(seg, off);
    return Span{start, start + size};
}

bool overlap(Span a, Span b) {
    // The ends are exclusive, so spans that merely touch, such as [10000h, 18000h) and [18000h,
    // 28000h), do not overlap.
    return a.start < b.end && b.start < a.end;
}

bool inside(Span inner, Span outer) {
    return inner.start >= outer.start && inner.end <= outer.end;
}

// Walks DOS's chain of memory control blocks (a byte 'M' or 'Z', the owner's
// PSP at 1, the size in paragraphs at 3, the block behind it) and calls
// visit(owner, data) for each block until visit returns true.
template <class Visit> void each_block(uint16_t first_mcb, Visit visit) {
    uint16_t mcb = first_mcb;
    // Each step relies on a size read from memory, and the 16-bit segment can wrap round, so the
    // count is what guarantees an end.
    for (uint16_t n = 0; n < kMaxBlocks; ++n) {
        const uint8_t kind = far_read8(mcb, 0);
        if (kind != 'M' && kind != 'Z')
            return;
        const uint16_t owner = far_read16(mcb, kMcbOwner), paras = far_read16(mcb, kMcbParagraphs);
        // The size leaves out the 16-byte header: a header at segment 1000h with 20h paragraphs
        // has data [10010h, 10210h), and the next header is at segment 1021h.
        const uint32_t data = (uint32_t(mcb) + 1) * 16;
        // The visit comes before the test for 'Z', so the last block is seen too.
        if (visit(owner, Span{data, data + uint32_t(paras) * 16}) || kind == 'Z')
            return;
        mcb = static_cast<uint16_t>(mcb + 1 + paras);
    }
}

uint16_t owner_at(uint16_t first_mcb, uint32_t linear) {
    // Zero stands for an address in no block as well as for one in a free block.
    uint16_t found = 0;
    each_block(first_mcb, [&](uint16_t owner, Span data) {
        if (linear >= data.start && linear < data.end)
            found = owner;
        return found != 0;
    });
    return found;
}

// Inside one block of `owner` (0, a free block, is nobody's).
bool owned(uint16_t first_mcb, uint16_t owner, Span s) {
    bool found = false;
    each_block(first_mcb, [&](uint16_t block_owner, Span data) {
        // This is overwritten for every block; stopping at the first match is what keeps a later
        // block from clearing it.
        found = owner != 0 && block_owner == owner && inside(s, data);
        return found;
    });
    return found;
}

// RAM at both ends: each byte takes its complement and gets its value back.
bool writable(Span s) {
    const uint32_t ends[2] = {s.start, s.end - 1};
    for (uint32_t at : ends) {
        const FarAddr a = far_from_linear(at);
        const uint8_t was = far_read8(a.seg, a.off);
        // The complement differs from the old value in every bit, so memory that ignores writes
        // cannot pass by already holding the value written.
        far_write8(a.seg, a.off, static_cast<uint8_t>(~was));
        const bool took = far_read8(a.seg, a.off) == static_cast<uint8_t>(~was);
        far_write8(a.seg, a.off, was);
        if (!took)
            return false;
    }
    return true;
}

} // namespace

// Logs each broken rule and goes on, so one call can yield several messages. The result speaks
// only for the record buffer: violations of the other rules still return true.
bool check_caller(const CallerRegs& r, bool with_record) {
    // The owner of the calling code's block is the identity that all later ownership checks
    // compare with; if it is 0, they all fail as well.
    const uint16_t owner = owner_at(r.first_mcb, far_linear(r.cs, r.ip));
    if (owner == 0)
        log_line("violation: the caller's code at %04X:%04X is in no DOS memory block", r.cs, r.ip);
    if (r.flags & kInterruptFlag)
        log_line("violation: interrupts enabled at the call (FLAGS %04X)", r.flags);

    const Span stack = span(r.ss, 0, kServiceStackBytes);
    const Span pads[2] = {span(r.cx, 0, kScratchPadBytes), span(r.dx, 0, kScratchPadBytes)};
    if (r.sp != kEntrySp)
        log_line("violation: SS:SP = %04X:%04X at the call, not the stack switch's SP = 7FFC", r.ss,
                 r.sp);
    if (!owned(r.first_mcb, owner, stack)) {
        log_line("violation: the 32 KB stack at %04X:0000 is not the caller's memory", r.ss);
    } else if (r.sp == kEntrySp) {
        // These two words mean the old stack only if SP is where the switch leaves it and the
        // stack is the caller's, hence the two tests before.
        const uint16_t old_sp = far_read16(r.ss, kSavedSp), old_ss = far_read16(r.ss, kSavedSs);
        const Span old = span(old_ss, old_sp, 1);
        if (!owned(r.first_mcb, owner, old) || overlap(old, stack) || overlap(old, pads[0]) ||
            overlap(old, pads[1]))
            log_line("violation: the SS:SP saved at SS:7FFC (%04X:%04X) is not the caller's "
                     "own stack",
                     old_ss, old_sp);
    }

    const char* names[2] = {"CX", "DX"};
    const uint16_t segs[2] = {r.cx, r.dx};
    for (int i = 0; i < 2; ++i) {
        // Ownership is tested first because the write test alters memory, if only briefly, and
        // must not touch another owner's.
        if (!owned(r.first_mcb, owner, pads[i]))
            log_line("violation: %s = %04X: its 64 KB is not the caller's memory", names[i],
                     segs[i]);
        else if (!writable(pads[i]))
            log_line("violation: %s = %04X: its 64 KB is not writable", names[i], segs[i]);
        if (overlap(pads[i], stack))
            log_line("violation: %s = %04X: its 64 KB overlaps the stack", names[i], segs[i]);
    }
    if (overlap(pads[0], pads[1]))
        log_line("violation: CX = %04X and DX = %04X: the two 64 KB areas overlap", r.cx, r.dx);

    if (!with_record)
        return true;
    if (r.es == 0 && r.di == 0) {
        log_line("violation: ES:DI = 0000:0000: no record buffer");
        return false;
    }
    bool usable = true;
    const Span record = span(r.es, r.di, kRecordBytes);
    // The highest DI that passes puts the record's last byte at offset FFFFh. The linear span
    // would not reveal a wrap, so the offset is checked by itself.
    if (r.di > 0x10000 - kRecordBytes) {
        log_line("violation: ES:DI = %04X:%04X: the record runs past the end of its segment", r.es,
                 r.di);
        usable = false;
    }
    if (!owned(r.first_mcb, owner, record)) {
        log_line("violation: ES:DI = %04X:%04X: the record is not in the caller's memory", r.es,
                 r.di);
        usable = false;
    }
    if (overlap(record, stack) || overlap(record, pads[0]) || overlap(record, pads[1])) {
        log_line("violation: ES:DI = %04X:%04X: the record lies on the stack or a scratch area",
                 r.es, r.di);
        usable = false;
    }
    return usable;
}
