// SPDX-License-Identifier: MIT
#include "platform/host/file_replacement.h"
#include "platform/host/host_warning.h"
#include "platform/host/new_file_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {

bool fail(ReplacementFailure* failure, FileAction step, int error) {
    failure->step = step;
    failure->error = error;
    return false;
}

// Names of its own tried for the new file where every candidate is taken.
const int kOwnNameTries = 100;

// name of the directory as the messages name it.
std::string shown(const Replacement& how, const std::string& name) {
    if (how.dir == ".")
        return name;
    return (how.dir == "/" ? "" : how.dir) + "/" + name;
}

// The first free candidate (then, where how says so, the first free name of
// its own), created exclusively and never through a link; -1 with *failure.
int create_beside(int dir_fd, const char* target, const Replacement& how, int mode,
                  std::string* temp, ReplacementFailure* failure) {
    std::string first_taken;
    const int tries = how.tries + (how.own_names_after ? kOwnNameTries : 0);
    for (int k = 0; k < tries; ++k) {
        if (k < how.tries ? !how.temp_name(k, temp) : (*temp = random_short_name(), false))
            continue;
        const int fd =
            openat(dir_fd, temp->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (k >= how.tries) {
                const std::string wrong = "every name for its new file is taken, the first by " +
                                          first_taken +
                                          " (left by a run that could not remove it?)";
                host_warning(shown(how, target).c_str(), wrong.c_str(), 0,
                             "the new file takes a name of its own instead");
            }
            return fd;
        }
        if (errno != EEXIST) {
            fail(failure, FileAction::create_beside, errno);
            return -1;
        }
        if (first_taken.empty())
            first_taken = *temp;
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

namespace {

// What name holds now, not followed: *st, true; false with errno ENOENT
// where it holds nothing, other errors as the system gives them.
bool name_holds(int dir_fd, const char* name, struct stat* st) {
    return fstatat(dir_fd, name, st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Whether the kernel's protected-regular rule (fs.protected_regular) refuses
// this process an open for writing (with O_CREAT) of old, a file of the
// directory dir_fd: the directory is sticky and world-writable (at level 2
// also group-writable), and old belongs to neither this user nor the
// directory's owner. A rename is never put to the rule, so it is put here:
// the replacement writes no file that a write in place could not.
bool protected_by_kernel(int dir_fd, const struct stat& old) {
    const int fd = open("/proc/sys/fs/protected_regular", O_RDONLY | O_CLOEXEC);
    char level = '0';
    if (fd >= 0) {
        if (read(fd, &level, 1) != 1)
            level = '0';
        close(fd);
    }
    struct stat dir;
    if (level == '0' || fstat(dir_fd, &dir) != 0 || !(dir.st_mode & S_ISVTX) ||
        old.st_uid == dir.st_uid || old.st_uid == geteuid())
        return false;
    return (dir.st_mode & S_IWOTH) || (level >= '2' && (dir.st_mode & S_IWGRP));
}

// The old file's bits, as a write over it in place would have kept them; its
// owner too where the system allows it (a run as root on a user's file).
// Where it does not (EPERM: not the owner's run), the new file is the
// running user's, without the set-id bits. False with errno on any other
// failure.
bool keep_mode(int fd, const struct stat& old) {
    if (fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    if (old.st_uid == geteuid() && old.st_gid == getegid())
        return true;
    if (fchown(fd, old.st_uid, old.st_gid) == 0)
        return true;
    return errno == EPERM && fchmod(fd, old.st_mode & 0777) == 0;
}

// Puts the new file temp in name's place: over the old file where there
// was one (still the inode *old, checked just before), where there was
// none only as long as there still is none (RENAME_NOREPLACE, where the
// file system has it).
bool take_place(int dir_fd, const char* temp, const char* name, const struct stat* old,
                FileAction* step) {
    struct stat now;
    *step = FileAction::changed;
    if (old) {
        if (!name_holds(dir_fd, name, &now)) {
            if (errno != ENOENT)
                *step = FileAction::examine;
            else
                errno = 0;
            return false;
        }
        if (now.st_dev != old->st_dev || now.st_ino != old->st_ino) {
            errno = 0;
            return false;
        }
        *step = FileAction::replace;
        return renameat(dir_fd, temp, dir_fd, name) == 0;
    }
    *step = FileAction::replace;
    if (renameat2(dir_fd, temp, dir_fd, name, RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) {
        *step = FileAction::changed;
        errno = 0;
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (name_holds(dir_fd, name, &now)) {
        *step = FileAction::changed;
        errno = 0;
        return false;
    }
    if (errno != ENOENT) {
        *step = FileAction::examine;
        return false;
    }
    return renameat(dir_fd, temp, dir_fd, name) == 0;
}

} // namespace

bool replace_file(int dir_fd, const char* name, const Replacement& how,
                  ReplacementFailure* failure) {
    // The name is not followed: the caller resolved its links, so a link
    // here now was put in meanwhile, and is not to be written through.
    struct stat old;
    const bool had_old = name_holds(dir_fd, name, &old);
    if (!had_old && errno != ENOENT)
        return fail(failure, FileAction::examine, errno);
    if (had_old && !S_ISREG(old.st_mode))
        return fail(failure, FileAction::changed, 0);
    if (had_old && protected_by_kernel(dir_fd, old))
        return fail(failure, FileAction::protected_file, EACCES);
    std::string temp;
    NewFileGuard guard;
    const int fd = create_beside(dir_fd, name, how, had_old ? 0600 : how.new_mode, &temp, failure);
    if (fd < 0)
        return false;
    const std::string temp_path = shown(how, temp);
    guard.watch(dir_fd, temp.c_str(), temp_path.c_str());
    // Closed before the rename where it is not kept: a failed close is a
    // write that did not reach the file.
    bool open = true;
    FileAction step = FileAction::keep_mode;
    bool ok = !had_old || keep_mode(fd, old);
    if (ok) {
        step = FileAction::write;
        ok = how.write(fd) && fsync(fd) == 0;
    }
    if (ok && how.kept_fd) {
        step = FileAction::lock;
        ok = lock_now(fd) == 0;
    }
    if (ok && !how.kept_fd) {
        open = false;
        ok = close(fd) == 0;
    }
    const int error = errno;
    guard.hold();
    errno = error;
    if (ok)
        ok = take_place(dir_fd, temp.c_str(), name, had_old ? &old : nullptr, &step);
    if (!ok) {
        fail(failure, step, errno);
        // (ENOENT: the guard's handler removed it already, and a handler of
        // the program's own let the program go on.)
        if (unlinkat(dir_fd, temp.c_str(), 0) != 0 && errno != ENOENT)
            host_warning(temp_path.c_str(), "the new file cannot be removed after the failure",
                         errno, "it is left behind");
        if (open)
            close(fd);
        guard.release();
        errno = failure->error;
        return false;
    }
    guard.release();
    if (how.kept_fd)
        *how.kept_fd = fd;
    const int dir = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}
