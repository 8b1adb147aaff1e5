// SPDX-License-Identifier: MIT
// The bracket around every flash read: big real mode with the address line 20
// gate open, and the bridge's BIOS decode widened to the whole flash device.
//
//   set_big_real_mode(interrupts);     interrupts off, 4 GB limits, A20 on
//   enable_bios_decode(decode);        bridge register 4Eh := E4h
//   ... flat_memory_read_byte ...
//   restore_bios_decode(decode);       registers 4Ch-4Fh as they were
//   set_real_mode(interrupts);         64 KB limits, A20 off, interrupts as
//                                      they were before set_big_real_mode
//
// The keyboard controller and the PCI configuration sequences are written
// here against platform/ports.h, so the dos build runs this very code with
// real port I/O; only the limit switch itself (platform/cpu_mode.h) differs.
#ifndef FWKIT_FLASHINV_BIG_REAL_H
#define FWKIT_FLASHINV_BIG_REAL_H

#include <stdint.h>

#include "platform/cpu_mode.h"
#include "platform/keyboard_controller.h"

// The bridge's registers 4Ch-4Fh as read before the decode was widened.
struct SavedBiosDecode {
    uint32_t registers;
};

// Maskable interrupts stay disabled from the start of set_big_real_mode to the
// end of set_real_mode, which puts the interrupt flag back as `interrupts`
// holds it.
void set_big_real_mode(SavedInterruptFlag& interrupts);
void set_real_mode(const SavedInterruptFlag& interrupts);
void enable_bios_decode(SavedBiosDecode& saved);
void restore_bios_decode(const SavedBiosDecode& saved);

// Writes `output_port` (kA20On, kA20Off) to the keyboard controller's output
// port, then waits a fixed delay.
void set_a20_gate(uint8_t output_port);

// A controller that never empties its input buffer costs this many status
// polls before each write, which is made all the same.
constexpr uint16_t kKbcMaxPolls = 65535;

#endif
