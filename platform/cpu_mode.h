// The segment-limit switch of big real mode.
//
// Set_CPU_Mode loads DS, ES, FS and GS with a descriptor of the program's
// global descriptor table through a short trip into protected mode, so that
// they keep their real-mode values and bases but take the descriptor's limit.
// It disables maskable interrupts and enables none. The dos binding holds the
// table, LGDT, CR0 and the far jumps; the host binding only appends
// "cpu-mode SS" (the selector, two hexadecimal digits) to the machine's
// ports.log.
#ifndef FWKIT_PLATFORM_CPU_MODE_H
#define FWKIT_PLATFORM_CPU_MODE_H

#include <stdint.h>

// Base 0, limit 4 GB (FFFFFh pages of 4 KB): big real mode.
constexpr uint8_t kSelectorFlat = 0x08;
// Base 0, limit 64 KB: the real-mode limit.
constexpr uint8_t kSelectorReal = 0x10;

void Set_CPU_Mode(uint8_t selector);

#endif
