// tonea and toneb: play the program's tone table once and end. They read no
// arguments, print nothing and set no exit code of their own (0 on the host).
#include "platform/clock.h"
#include "tones/tone_player.h"

int main() {
    clock_start();
    play_sequence(tone_table);
    return 0;
}
