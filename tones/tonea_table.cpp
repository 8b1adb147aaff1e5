// tonea: three short tones; each 31 ms entry plays for the 75 ms minimum.
#include "tones/tone_player.h"

const ToneStep tone_table[] = {
    {523, 31},
    {392, 31},
    {440, 31},
    {0, 0},
};
