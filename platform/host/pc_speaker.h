// SPDX-License-Identifier: MIT
// The host's own PC speaker, for runs without a machine directory.
//
// Two drivers, chosen at the first tone: the pcspkr input device (EV_SND,
// SND_TONE, in hertz) or the console's KIOCSOUND ioctl (the timer divisor).
// Where neither may be opened the speaker stays silent.
#ifndef FWKIT_PLATFORM_HOST_PC_SPEAKER_H
#define FWKIT_PLATFORM_HOST_PC_SPEAKER_H

#include <stdint.h>

// Finds a driver the user may use; does nothing after the first call.
void pc_speaker_open();

// Sounds the square wave of timer count `divisor` (0 counts as 65536), or
// silences the speaker when `on` is false. Async-signal-safe.
void pc_speaker_sound(bool on, uint32_t divisor);

#endif
