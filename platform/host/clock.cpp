// SPDX-License-Identifier: MIT
// Host binding of platform/clock.h: CLOCK_MONOTONIC in milliseconds.
//
// clock_ms() is async-signal-safe (clock_gettime only), so the speaker model's
// signal handler may read it.
#include "platform/clock.h"

#include <ctime>

namespace {

int64_t origin_ms = -1;

int64_t monotonic_ms() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

void clock_start() {
    origin_ms = monotonic_ms();
}

int32_t clock_ms() {
    if (origin_ms < 0)
        clock_start();
    return static_cast<int32_t>(monotonic_ms() - origin_ms);
}

void clock_idle() {
    // A quarter of the clock's step: the wait ends at most that late.
    timespec pause = {0, 250000};
    nanosleep(&pause, nullptr);
}
