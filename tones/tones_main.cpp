// tonea and toneb: play the program's tone table once and end. They read no
// arguments, print nothing and set no exit code of their own (0 on the host;
// 255 when the machine directory cannot be used).
#include "platform/clock.h"
#include "platform/machine_check.h"
#include "tones/tone_player.h"

constexpr int kMachineUnusable = 255;

int main() {
    machine_check(kMachineUnusable);
    clock_start();
    play_sequence(tone_table);
    return 0;
}
