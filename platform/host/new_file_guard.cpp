// SPDX-License-Identifier: MIT
#include "platform/host/new_file_guard.h"
#include "platform/host/ending_signals.h"
#include "platform/host/host_warning.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// What the handler needs, set while the signals are blocked.
int watched_dir = -1;
char watched_name[256];
char watched_path[4096];
struct sigaction previous[kEndingSignalCount];
// True only where catch_ending_signal() took the signal over; restore_handlers() leaves the other
// signals alone.
bool installed[kEndingSignalCount];

void restore_handlers() {
    for (int i = 0; i < kEndingSignalCount; ++i)
        if (installed[i])
            sigaction(kEndingSignals[i], &previous[i], nullptr);
    for (bool& i : installed)
        i = false;
}

// Runs with all the ending signals blocked (sa_mask), so a second one cannot interrupt the
// removal. errno is saved because unlinkat may change it.
void on_signal(int sig) {
    const int error = errno;
    if (watched_dir >= 0 && unlinkat(watched_dir, watched_name, 0) != 0)
        host_warning_from_signal_handler(watched_path, "the new file cannot be removed", errno,
                                         "it is left behind");
    watched_dir = -1;
    restore_handlers();
    errno = error;
    raise(sig); // delivered when the handler returns, to what the program had
}

} // namespace

NewFileGuard::NewFileGuard() {
    const sigset_t set = ending_signal_set();
    sigprocmask(SIG_BLOCK, &set, &old_mask_);
    struct sigaction action = {};
    action.sa_handler = on_signal;
    action.sa_mask = set;
    for (int i = 0; i < kEndingSignalCount; ++i)
        installed[i] = catch_ending_signal(kEndingSignals[i], action, &previous[i]);
}

// dir_fd is kept, not duplicated, so it must stay open until release(). A name of 255 bytes just
// fits with its zero; a longer one leaves watched_dir at -1, and the handler then removes nothing.
void NewFileGuard::watch(int dir_fd, const char* name, const char* path) {
    const size_t n = std::strlen(name);
    if (n < sizeof watched_name) {
        std::memcpy(watched_name, name, n + 1);
        std::strncpy(watched_path, path, sizeof watched_path - 1);
        watched_path[sizeof watched_path - 1] = '\0';
        watched_dir = dir_fd;
    }
    sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
}

// Passes no place for the old mask: old_mask_ must keep the one from before the constructor, which
// release() puts back.
void NewFileGuard::hold() {
    const sigset_t set = ending_signal_set();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void NewFileGuard::release() {
    if (released_)
        return;
    // Makes the destructor's call harmless after an explicit release().
    released_ = true;
    hold();
    watched_dir = -1;
    restore_handlers();
    sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
}
