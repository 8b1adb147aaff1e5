// SPDX-License-Identifier: MIT
// The tone player: plays a table of tones on the PC speaker through channel 2
// of the programmable interval timer, timed by the millisecond clock.
#ifndef FWKIT_TONES_TONE_PLAYER_H
#define FWKIT_TONES_TONE_PLAYER_H

#include <stdint.h>

// One step of a tone table: frequency in hertz (19 to 32767, so that the
// timer divisor fits 16 bits) and duration in milliseconds. A table ends with
// a step whose frequency is 0.
struct ToneStep {
    int16_t frequency;
    int16_t duration;
};

// The program's table (tonea_table.cpp or toneb_table.cpp).
extern const ToneStep tone_table[];
// Its name ("Tonea"), command ("TONEA") and signal, for its usage screen.
extern const char kToneProgram[];
extern const char kToneCommand[];
extern const char kToneSignal[];

constexpr int16_t kMinToneMs = 75; // no tone is shorter

// Plays the steps of `table` in order up to its end step, without pauses.
void play_sequence(const ToneStep* table);

// Sounds one tone for at least kMinToneMs and silences it again, leaving the
// other bits of port 61h as they were. The frequency must not be 0.
void play_tone(int16_t frequency, int16_t duration);

// Returns once `duration` milliseconds have passed on the clock.
void wait_ms(int32_t duration);

#endif
