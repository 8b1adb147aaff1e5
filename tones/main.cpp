// SPDX-License-Identifier: MIT
// tonea and toneb: play the program's tone table once and end. They read no
// arguments, print nothing and set no exit code of their own (0 on the host;
// 255 when the machine directory cannot be used).
#include "banner/makers_notice.h"
#include "platform/clock.h"
#include "platform/host_options.h"
#include "platform/machine_check.h"
#include "tones/tone_player.h"

constexpr int kMachineUnusable = 255;

void show_version_text(FILE* to) {
    fprintf(to, "%s, Version 1.00\n%s\n", kToneProgram, kMakersNotice);
}

void show_usage_text(FILE* to) {
    show_version_text(to);
    fprintf(to,
            "\n"
            "Usage: %s\n"
            "\n"
            "Plays %s on the PC speaker.\n",
            kToneCommand, kToneSignal);
}

int main(int argc, char** argv) {
    host_options_answer(argc, argv);
    machine_check(kMachineUnusable);
    clock_start();
    play_sequence(tone_table);
    return 0;
}
