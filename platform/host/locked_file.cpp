// SPDX-License-Identifier: MIT
#include "platform/host/locked_file.h"
#include "platform/host/file_replacement.h"
#include "platform/host/host_warning.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool same_inode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int lock(int fd) {
    int r;
    while ((r = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    return r;
}

// Names tried for the new file before giving up.
const int kTempTries = 100;

} // namespace

LockedFile::~LockedFile() {
    close();
}

void LockedFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    if (dir_fd_ >= 0)
        ::close(dir_fd_);
    fd_ = dir_fd_ = -1;
}

bool LockedFile::open(const char* path, FileProblem* problem) {
    close();
    std::string dir;
    split_path(link_target(path), &dir, &name_);
    dir_fd_ = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd_ < 0)
        return file_problem(problem, file_action_text(FileAction::open), errno);
    for (;;) {
        struct stat held, named;
        const int fd = open_regular_file(dir_fd_, name_.c_str(), &held, problem);
        if (fd < 0)
            return false;
        if (lock(fd) != 0) {
            const int error = errno;
            ::close(fd);
            return file_problem(problem, file_action_text(FileAction::lock), error);
        }
        // Another run may have replaced the file while this one waited. (The
        // name is followed as openat follows it, so that the loop ends even
        // where the name has since become a link.)
        if (fstatat(dir_fd_, name_.c_str(), &named, 0) == 0 && same_inode(held, named)) {
            fd_ = fd;
            return true;
        }
        ::close(fd);
    }
}

bool LockedFile::size(uint64_t* bytes, FileProblem* problem) const {
    struct stat st;
    if (fstat(fd_, &st) != 0)
        return file_problem(problem, file_action_text(FileAction::read), errno);
    *bytes = static_cast<uint64_t>(st.st_size);
    return true;
}

bool LockedFile::read(uint8_t* data, size_t n, FileProblem* problem) const {
    for (size_t done = 0; done < n;) {
        const ssize_t got = pread(fd_, data + done, n - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return file_problem(problem, file_action_text(FileAction::read), got < 0 ? errno : EIO);
        done += static_cast<size_t>(got);
    }
    return true;
}

bool LockedFile::replace(const void* data, size_t size, FileProblem* problem) {
    // A rename needs no write permission on the file itself; the file's own
    // bits decide, as they would for a write in place.
    if (faccessat(dir_fd_, name_.c_str(), W_OK, AT_EACCESS) != 0)
        return file_problem(problem, file_action_text(FileAction::open_for_writing), errno);
    int fd = -1;
    Replacement how;
    how.temp_name = [](int, std::string* name) {
        *name = random_short_name();
        return true;
    };
    how.tries = kTempTries;
    how.write = [data, size](int to) { return write_all(to, data, size); };
    // The new inode is locked before it is in place (kept_fd), so that the
    // lock moves with the name.
    how.kept_fd = &fd;
    ReplacementFailure failure;
    if (!replace_file(dir_fd_, name_.c_str(), how, &failure))
        return file_problem(problem, file_action_text(failure.step), failure.error);
    // The new inode is locked and in place: let go of the old one.
    ::close(fd_);
    fd_ = fd;
    return true;
}
