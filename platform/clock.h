// SPDX-License-Identifier: MIT
// The millisecond clock.
//
// Counts milliseconds since the program started. The dos binding derives it
// from the DOS date and time of day (INT 21h functions 2Ah and 2Ch), so it moves
// in steps of one BIOS timer tick (about 55 ms); the host binding reads a
// monotonic clock.
#ifndef FWKIT_PLATFORM_CLOCK_H
#define FWKIT_PLATFORM_CLOCK_H

#include <stdint.h>

// Sets the clock's starting point; called once during start-up.
void clock_start();

// Milliseconds since clock_start().
int32_t clock_ms();

// Called between two reads of a busy wait. The host binding sleeps briefly
// there so that a wait does not spin a core; the dos binding does nothing.
void clock_idle();

#endif
