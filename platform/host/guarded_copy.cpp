// SPDX-License-Identifier: MIT
#include "platform/host/guarded_copy.h"

#include <setjmp.h>
#include <signal.h>

namespace {

constexpr int kFaultSignals[] = {SIGBUS, SIGSEGV};
constexpr int kFaultSignalCount = sizeof kFaultSignals / sizeof kFaultSignals[0];

sigjmp_buf fault_jump;
const volatile uint8_t* guarded_from;
size_t guarded_size;

void on_fault(int sig, siginfo_t* info, void*) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
    const uintptr_t from = reinterpret_cast<uintptr_t>(guarded_from);
    if (at - from < guarded_size)
        siglongjmp(fault_jump, sig);
    // Not the guarded read: the faulting access runs again once this returns
    // and the default action ends the program.
    signal(sig, SIG_DFL);
}

} // namespace

int copy_catching_faults(uint8_t* to, const volatile uint8_t* from, size_t size) {
    struct sigaction action = {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    struct sigaction before[kFaultSignalCount];
    for (int i = 0; i < kFaultSignalCount; ++i)
        sigaction(kFaultSignals[i], &action, &before[i]);
    guarded_from = from;
    guarded_size = size;
    // The jump back restores the signal mask, in which the handler had the
    // signal blocked.
    const int fault = sigsetjmp(fault_jump, 1);
    if (fault == 0)
        for (size_t i = 0; i < size; i++)
            to[i] = from[i];
    guarded_size = 0;
    for (int i = 0; i < kFaultSignalCount; ++i)
        sigaction(kFaultSignals[i], &before[i], nullptr);
    return fault;
}
