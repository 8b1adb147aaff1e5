// SPDX-License-Identifier: MIT
// Runs logic that ends the program on a failure (exit) inside a fuzz target:
// while run_trapped is active, exit() returns to it with the exit code
// instead of ending the fuzzer. Every target links with -Wl,--wrap=exit
// (fwkit_fuzz_target in CMakeLists.txt).
#ifndef FWKIT_FUZZ_SUPPORT_EXIT_TRAP_H
#define FWKIT_FUZZ_SUPPORT_EXIT_TRAP_H

#include <functional>

struct TrappedRun {
    bool exited = false; // the piece called exit
    int code = 0;        // its exit code
};

TrappedRun run_trapped(const std::function<void()>& piece);

// True while a piece runs under run_trapped.
bool exit_trap_active();

#endif
