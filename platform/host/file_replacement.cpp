// SPDX-License-Identifier: MIT
#include "platform/host/file_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

bool fail(ReplacementFailure* failure, FileAction step, int error) {
    failure->step = step;
    failure->error = error;
    return false;
}

// The first free candidate, created exclusively; -1 with *failure.
int create_beside(int dir_fd, const Replacement& how, int mode, std::string* temp,
                  ReplacementFailure* failure) {
    for (int k = 0; k < how.tries; ++k) {
        if (!how.temp_name(k, temp))
            continue;
        const int fd = openat(dir_fd, temp->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            fail(failure, FileAction::create_beside, errno);
            return -1;
        }
    }
    fail(failure, FileAction::create_beside, EEXIST);
    return -1;
}

int lock_now(int fd) {
    int r;
    while ((r = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return r;
}

} // namespace

std::string random_short_name() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6];
    // A clock mix where the system has no random source to give.
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != sizeof bytes) {
        unsigned long mix = static_cast<unsigned long>(getpid()) * 2654435761u ^
                            static_cast<unsigned long>(clock()) ^
                            static_cast<unsigned long>(time(nullptr));
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(mix);
            mix = mix * 6364136223846793005u + 1442695040888963407u;
        }
    }
    std::string name = "fw";
    for (unsigned char b : bytes)
        name += kChars[b % 36];
    return name;
}

bool replace_file(int dir_fd, const char* name, const Replacement& how,
                  ReplacementFailure* failure) {
    struct stat old;
    const bool had_old = fstatat(dir_fd, name, &old, 0) == 0;
    std::string temp;
    const int fd = create_beside(dir_fd, how, had_old ? 0600 : 0666, &temp, failure);
    if (fd < 0)
        return false;
    if (had_old) {
        // The old file's bits, as a write over it in place would have kept
        // them; its owner too where the system allows it (a run as root on a
        // user's file). Where it does not, the new file is the running
        // user's, without the set-id bits.
        fchmod(fd, old.st_mode & 07777);
        if ((old.st_uid != geteuid() || old.st_gid != getegid()) &&
            fchown(fd, old.st_uid, old.st_gid) != 0)
            fchmod(fd, old.st_mode & 0777);
    }
    // Closed before the rename where it is not kept: a failed close is a
    // write that did not reach the file.
    bool open = true;
    FileAction step = FileAction::write;
    bool ok = how.write(fd) && fsync(fd) == 0;
    if (ok && how.kept_fd) {
        step = FileAction::lock;
        ok = lock_now(fd) == 0;
    }
    if (ok && !how.kept_fd) {
        open = false;
        ok = close(fd) == 0;
    }
    if (ok) {
        step = FileAction::replace;
        ok = renameat(dir_fd, temp.c_str(), dir_fd, name) == 0;
    }
    if (!ok) {
        fail(failure, step, errno);
        unlinkat(dir_fd, temp.c_str(), 0);
        if (open)
            close(fd);
        return false;
    }
    if (how.kept_fd)
        *how.kept_fd = fd;
    const int dir = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}
