// SPDX-License-Identifier: MIT
// Where the DOS binding of platform/bios_update.h keeps the memory that the
// BIOS update service asks of its caller: two 64 KB scratch pads and a 32 KB
// stack, back to back in static far memory behind the program's 64 KB
// segment, which the .EXE header reserves (__dos_far_paras, exe.ld).
//
// kUpdateServiceFarParas is the one place of that size: the build reads it
// from the line below for the header (platform/dos/programs.txt names it), so it
// stays one hexadecimal literal there, and the assertion ties it to the
// layout.
#ifndef FWKIT_PLATFORM_DOS_UPDATE_SERVICE_MEMORY_H
#define FWKIT_PLATFORM_DOS_UPDATE_SERVICE_MEMORY_H

#include <stdint.h>

#include "platform/bios_update.h"

constexpr uint16_t kUpdateServiceFarParas = 0x2800;

// Paragraphs from the start of the far memory.
constexpr uint16_t kScratchPad1Para = 0x0000;
constexpr uint16_t kScratchPad2Para = kScratchPad1Para + kScratchPadBytes / 16;
constexpr uint16_t kServiceStackPara = kScratchPad2Para + kScratchPadBytes / 16;

static_assert(kUpdateServiceFarParas == kServiceStackPara + kServiceStackBytes / 16,
              "the far memory holds the two scratch pads and the stack");

#endif
