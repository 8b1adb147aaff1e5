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

// Rounds in which the target's name turns out to have become a link before
// the open gives up (ELOOP).
const int kRounds = 40;

const char kCannotCreate[] = "cannot be created";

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
    // Each round resolves path afresh: a replacement by another run, or a
    // name that became a link, sends the next round to what path names now.
    for (int links_met = 0;;) {
        std::string final;
        if (!follow_links(path, &final))
            return file_problem(problem, link_refused_text(path, errno), errno);
        split_path(final, &dir_, &name_);
        dir_fd_ = ::open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (dir_fd_ < 0)
            return file_problem(problem, file_action_text(FileAction::open), errno);
        struct stat held, named;
        // The final name is never followed: it was no link a moment ago.
        const int fd = open_regular_file(dir_fd_, name_.c_str(), &held, problem, O_NOFOLLOW);
        if (fd < 0) {
            if (problem->error != ELOOP || ++links_met > kRounds)
                return false;
        } else if (lock(fd) != 0) {
            const int error = errno;
            ::close(fd);
            return file_problem(problem, file_action_text(FileAction::lock), error);
        } else if (fstatat(dir_fd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0) {
            // Another run may have replaced the file while this one waited.
            if (same_inode(held, named)) {
                fd_ = fd;
                return true;
            }
            ::close(fd);
        } else if (errno != ENOENT) {
            const int error = errno;
            ::close(fd);
            return file_problem(problem, file_action_text(FileAction::open), error);
        } else {
            ::close(fd);
        }
        ::close(dir_fd_);
        dir_fd_ = -1;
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
    if (!put_in_place(data, size, &fd, 0, problem))
        return false;
    // The new inode is locked and in place: let go of the old one.
    ::close(fd_);
    fd_ = fd;
    return true;
}

bool LockedFile::create(const char* path, const void* data, size_t size, FileProblem* problem) {
    close();
    for (;;) {
        std::string final;
        if (!follow_links(path, &final))
            return file_problem(problem, link_refused_text(path, errno), errno);
        struct stat st;
        if (lstat(final.c_str(), &st) == 0)
            return open(path, problem) && replace(data, size, problem);
        // Only a name that is not there is one to create.
        if (errno != ENOENT)
            return file_problem(problem, file_action_text(FileAction::examine), errno);
        split_path(final, &dir_, &name_);
        dir_fd_ = ::open(dir_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (dir_fd_ < 0)
            return file_problem(problem, kCannotCreate, errno);
        FileAction failed;
        if (put_in_place(data, size, &fd_, 0600, problem, &failed))
            return true;
        // No file at all could be made in the directory.
        if (failed == FileAction::create_beside)
            problem->wrong = kCannotCreate;
        // Another run made the file meanwhile: it is replaced under its lock.
        if (failed != FileAction::changed)
            return false;
        close();
    }
}

bool LockedFile::put_in_place(const void* data, size_t size, int* fd, int new_mode,
                              FileProblem* problem, FileAction* failed_step) {
    Replacement how;
    how.temp_name = [](int, std::string* name) {
        *name = random_short_name();
        return true;
    };
    how.tries = kTempTries;
    how.write = [data, size](int to) { return write_all(to, data, size); };
    // The new inode is locked before it is in place (kept_fd), so that the
    // lock moves with the name.
    how.kept_fd = fd;
    how.new_mode = new_mode;
    how.dir = dir_;
    ReplacementFailure failure;
    if (replace_file(dir_fd_, name_.c_str(), how, &failure))
        return true;
    if (failed_step)
        *failed_step = failure.step;
    return file_problem(problem, file_action_text(failure.step), failure.error);
}
