// SPDX-License-Identifier: MIT
// tonea: three short tones; each 31 ms entry plays for the 75 ms minimum.
#include "tones/tone_player.h"

const ToneStep tone_table[] = {
    {523, 31},
    {392, 31},
    {440, 31},
    {0, 0},
};

const char kToneProgram[] = "Tonea";
const char kToneCommand[] = "TONEA";
const char kToneSignal[] =
    "three short tones (523, 392 and 440 Hz),\nthe signal that a step has succeeded,";
