// SPDX-License-Identifier: MIT
// romprobe: exit code 1 when the machine runs its recovery firmware, 2 when
// it runs the normal BIOS. Takes no arguments and prints nothing.
#include <stdlib.h>

#include "banner/makers_notice.h"
#include "platform/host_options.h"
#include "platform/machine_check.h"
#include "romprobe/which_mode.h"

// Outside the two answers: the batch file's "if errorlevel 3" catches it.
constexpr int kMachineUnusable = 255;

void show_version_text(FILE* to) {
    fprintf(to, "Romprobe, Version 1.00\n%s\n", kMakersNotice);
}

void show_usage_text(FILE* to) {
    show_version_text(to);
    fputs("\n"
          "Usage: ROMPROBE\n"
          "\n"
          "Looks for the recovery firmware's signature in the BIOS ROM area and\n"
          "answers by exit code alone.\n",
          to);
}

int main(int argc, char** argv) {
    host_options_answer(argc, argv);
    machine_check(kMachineUnusable);
    uint8_t found_mode = which_mode();
    exit(found_mode);
}
