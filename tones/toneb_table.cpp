// SPDX-License-Identifier: MIT
// toneb: two longer tones.
#include "tones/tone_player.h"

// Both durations exceed the 75 ms minimum and play in full; the zero frequency stops
// play_sequence.
const ToneStep tone_table[] = {
    {784, 250},
    {392, 250},
    {0, 0},
};

const char kToneProgram[] = "Toneb";
const char kToneCommand[] = "TONEB";
const char kToneSignal[] = "two longer tones (784 and 392 Hz),\nthe signal that a step has failed,";
