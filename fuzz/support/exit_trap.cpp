// SPDX-License-Identifier: MIT
#include "fuzz/support/exit_trap.h"

#include <csetjmp>
#include <cstdio>

extern "C" [[noreturn]] void __real_exit(int code);

namespace {
std::jmp_buf g_jump;
bool g_active = false;
int g_code = 0;
} // namespace

// The logic holds no objects with destructors on its stack, so leaving its
// frames by longjmp skips nothing that must run.
extern "C" [[noreturn]] void __wrap_exit(int code) {
    if (!g_active)
        __real_exit(code);
    g_code = code;
    std::longjmp(g_jump, 1);
}

bool exit_trap_active() {
    return g_active;
}

TrappedRun run_trapped(const std::function<void()>& piece) {
    TrappedRun result;
    g_active = true;
    if (setjmp(g_jump) == 0) {
        piece();
    } else {
        result.exited = true;
        result.code = g_code;
    }
    g_active = false;
    std::fflush(stdout);
    return result;
}
