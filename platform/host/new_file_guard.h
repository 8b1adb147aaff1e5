// SPDX-License-Identifier: MIT
// A replacement's new file, from its creation until it takes the target's
// place or is removed: where SIGINT, SIGTERM or SIGHUP ends the program in
// between, a handler removes the new file first (saying so where it cannot),
// then the signal ends the program as it would have without the guard. The
// tone players guard the speaker the same way (speaker_model.cpp).
#ifndef FWKIT_PLATFORM_HOST_NEW_FILE_GUARD_H
#define FWKIT_PLATFORM_HOST_NEW_FILE_GUARD_H

#include <signal.h>

class NewFileGuard {
  public:
    // Blocks the three signals and readies their handlers (a signal that the
    // program was started to ignore stays ignored); the new file is created
    // while they are blocked.
    NewFileGuard();
    ~NewFileGuard() { release(); }
    NewFileGuard(const NewFileGuard&) = delete;
    NewFileGuard& operator=(const NewFileGuard&) = delete;

    // The new file, name in the directory dir_fd (shown as path in a
    // message), exists: from now on a signal removes it. Lets the signals in.
    void watch(int dir_fd, const char* name, const char* path);
    // Blocks the signals again, before the file is put in place or removed.
    void hold();
    // The new file is in place or gone: puts the handlers and the signal mask
    // back as they were (a signal that came meanwhile then ends the program).
    void release();

  private:
    sigset_t old_mask_;
    bool released_ = false;
};

#endif
