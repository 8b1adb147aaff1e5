// SPDX-License-Identifier: MIT
// Runs a piece of a fuzz target in a child process of its own, for bindings
// that read their files once a process (the machine's cpuid and nvram.bin):
// each input then meets them as one program run does. The child hands its
// coverage counters back before it ends, so the search still sees what the
// piece did. A child that ends by a finding (a broken property, a sanitizer
// report) has reported it and saved the input itself; the parent then fails
// as well, with the same input.
#ifndef FWKIT_FUZZ_SUPPORT_OWN_PROCESS_H
#define FWKIT_FUZZ_SUPPORT_OWN_PROCESS_H

#include <functional>

// Called from LLVMFuzzerInitialize, while standard error is still open
// (-close_fd_mask closes it later): a child's sanitizer reports go there.
void own_process_prepare();

void run_in_own_process(const std::function<void()>& piece);

#endif
