// SPDX-License-Identifier: MIT
// DELAY MS: waits MS milliseconds on the DOS clock, so that DOSBox's audio
// output has drained before a session ends.
#include <stdlib.h>

#include "platform/clock.h"

int main(int argc, char** argv) {
    clock_start();
    int32_t ms = argc > 1 ? atoi(argv[1]) : 500;
    while (clock_ms() < ms)
        clock_idle();
    return 0;
}
