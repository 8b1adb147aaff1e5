// SPDX-License-Identifier: MIT
// What the BIOS update interface asks of its caller, checked on every call:
//   - interrupts disabled, and the caller on a stack of its own for the call:
//     a 32 KB area at SS:0000-7FFFh of the caller's memory, entered with
//     SP = 7FFCh, the caller's previous SP and SS saved at SS:7FFCh and
//     SS:7FFEh (a stack in the caller's memory outside that area);
//   - CX and DX the segments of two separate, writable 64 KB areas of the
//     caller's memory, neither on the stack;
//   - for a read or write, ES:DI a 2048-byte buffer of the caller's memory
//     that does not run past its segment's end and lies on neither the stack
//     nor a scratch area.
// "The caller's memory" is every DOS memory block owned by the program whose
// code made the call (the block holding CS:IP).
#ifndef FWKIT_TESTS_DOS_UPDATE_SERVICE_CALLER_RULES_H
#define FWKIT_TESTS_DOS_UPDATE_SERVICE_CALLER_RULES_H

#include <stdint.h>

struct CallerRegs {
    uint16_t ss, sp;    // SP as it was before the INT
    uint16_t cs, ip;    // where the INT was raised
    uint16_t flags;     // the caller's FLAGS, as the INT pushed them
    uint16_t cx, dx;    // the scratch areas
    uint16_t es, di;    // the record buffer
    uint16_t first_mcb; // DOS's first memory control block
};

// Logs a "violation:" line for each rule that the call breaks (with_record:
// a call that takes a record at ES:DI). False when ES:DI is no record buffer
// of the caller's, which the service must then leave alone.
bool check_caller(const CallerRegs& regs, bool with_record);

#endif
