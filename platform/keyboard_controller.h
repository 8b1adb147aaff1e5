// SPDX-License-Identifier: MIT
// The 8042 keyboard controller as the address line 20 gate uses it.
//
// A write to the command port with kKbcWriteOutputPort makes the next byte
// written to the data port the controller's output port, whose bit 1 drives
// the gate. Either write waits until the status port's input-full bit reads
// clear.
#ifndef FWKIT_PLATFORM_KEYBOARD_CONTROLLER_H
#define FWKIT_PLATFORM_KEYBOARD_CONTROLLER_H

#include <stdint.h>

constexpr uint16_t kKbcDataPort = 0x60;
constexpr uint16_t kKbcStatusPort = 0x64;  // read
constexpr uint16_t kKbcCommandPort = 0x64; // written

constexpr uint8_t kKbcStatusInputFull = 0x02; // the controller has not taken the last byte

constexpr uint8_t kKbcWriteOutputPort = 0xD1; // command: the next data byte is the output port

// Output port values: bit 0 keeps the processor out of reset, bit 1 is the
// gate, the others as a BIOS leaves them.
constexpr uint8_t kKbcOutputA20 = 0x02;
constexpr uint8_t kA20On = 0xDF;
constexpr uint8_t kA20Off = 0xDD;
static_assert((kA20On & ~kA20Off) == kKbcOutputA20, "the two differ in the gate bit alone");

#endif
