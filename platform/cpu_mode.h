// SPDX-License-Identifier: MIT
// The segment-limit switch of big real mode, and the interrupt flag around it.
//
// cpu_mode_set loads DS, ES, FS and GS with a descriptor of the program's
// global descriptor table through a short trip into protected mode, so that
// they keep their real-mode values and bases but take the descriptor's limit.
// It disables maskable interrupts and enables none. The dos binding holds the
// table, LGDT, CR0 and the far jumps; the host binding only appends
// "cpu-mode SS" (the selector, two hexadecimal digits) to the machine's
// ports.log.
//
// interrupts_disable and interrupts_restore let a bracket of such switches run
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

void cpu_mode_set(uint8_t selector);

// Whether maskable interrupts were enabled when interrupts_disable ran.
struct SavedInterruptFlag {
    bool enabled;
};

SavedInterruptFlag interrupts_disable();
void interrupts_restore(const SavedInterruptFlag& saved);

#endif
