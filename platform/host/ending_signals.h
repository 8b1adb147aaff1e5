// SPDX-License-Identifier: MIT
// The signals after which a host program puts things right before it ends
// (the speaker silenced, a replacement's new file removed), and how their
// handlers are installed: a signal that the program was started to ignore
// stays ignored.
#ifndef FWKIT_PLATFORM_HOST_ENDING_SIGNALS_H
#define FWKIT_PLATFORM_HOST_ENDING_SIGNALS_H

#include <signal.h>

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// The ending signals as a set.
inline sigset_t ending_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndingSignals)
        sigaddset(&set, sig);
    return set;
}

// Installs action for sig unless sig is ignored; *previous gets what sig had.
// True where action is now sig's handler.
inline bool catch_ending_signal(int sig, const struct sigaction& action,
                                struct sigaction* previous) {
    return sigaction(sig, nullptr, previous) == 0 && previous->sa_handler != SIG_IGN &&
           sigaction(sig, &action, nullptr) == 0;
}

#endif
