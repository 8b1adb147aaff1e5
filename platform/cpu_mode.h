// SPDX-License-Identifier: MIT
// The segment-limit switch of big real mode, and the interrupt flag around it.
//
// set_cpu_mode loads DS, ES, FS and GS with a descriptor of the program's
// global descriptor table through a short trip into protected mode, so that
// they keep their real-mode values and bases but take the descriptor's limit.
// It disables maskable interrupts and enables none. The dos binding holds the
// table, LGDT, CR0 and the far jumps; the host binding only appends
// "cpu-mode SS" (the selector, two hexadecimal digits) to the machine's
// ports.log.
//
// disable_interrupts and restore_interrupts let a bracket of such switches run
// with maskable interrupts disabled throughout and leave the interrupt flag as
// it found it. The host has no interrupt flag: there both do nothing and log
// nothing.
#ifndef FWKIT_PLATFORM_CPU_MODE_H
#define FWKIT_PLATFORM_CPU_MODE_H

#include <stdint.h>

// Selectors of the descriptor table (index x 8).
// Base 0, limit 4 GB (FFFFFh pages of 4 KB): big real mode.
constexpr uint8_t kSelectorFlat = 0x08;
// Base 0, limit 64 KB: the real-mode limit.
constexpr uint8_t kSelectorReal = 0x10;

void set_cpu_mode(uint8_t selector);

// Whether maskable interrupts were enabled when disable_interrupts ran.
struct SavedInterruptFlag {
    bool enabled;
};

SavedInterruptFlag disable_interrupts();
void restore_interrupts(const SavedInterruptFlag& saved);

#endif
