// toneb: two longer tones.
#include "tones/tone_player.h"

const ToneStep tone_table[] = {
    {784, 250},
    {392, 250},
    {0, 0},
};
