// SPDX-License-Identifier: MIT
#include "platform/host/host_file.h"
#include "platform/host/host_warning.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {
// As the kernel's limit on links followed while resolving one name.
const int kMaxLinks = 40;

// Clears O_NONBLOCK once the open has not waited; -1 with errno when the
// flags cannot be had or set (never sets the flags from a failed F_GETFL).
int blocking_again(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags < 0 ? -1 : fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

} // namespace

bool file_problem(FileProblem* problem, const char* wrong, int error) {
    problem->wrong = wrong;
    problem->error = error;
    return false;
}

int open_regular_file(int dir_fd, const char* name, struct stat* st, FileProblem* problem) {
    const int fd = openat(dir_fd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        file_problem(problem, file_action_text(FileAction::open), errno);
        return -1;
    }
    if (fstat(fd, st) != 0) {
        file_problem(problem, file_action_text(FileAction::open), errno);
    } else if (!S_ISREG(st->st_mode)) {
        file_problem(problem, not_regular_text(st->st_mode), 0);
    } else if (blocking_again(fd) != 0) {
        file_problem(problem, file_action_text(FileAction::open), errno);
    } else {
        return fd;
    }
    close(fd);
    return -1;
}

int open_for_writing(const char* path, int flags, struct stat* st) {
    const int fd = open(path, O_WRONLY | flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0)
        return -1;
    if (fstat(fd, st) != 0)
        st->st_mode = 0;
    // A regular file never blocks, so only a FIFO or device needs the flag
    // cleared; where that fails, nothing has been created or emptied.
    if (!S_ISREG(st->st_mode) && blocking_again(fd) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::string link_target(const char* name) {
    std::string path = name;
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        std::string target(static_cast<size_t>(st.st_size) + 1, '\0');
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size())
            break; // changed meanwhile: what the name holds now is reported
        target.resize(static_cast<size_t>(n));
        if (target[0] == '/') {
            path = target;
        } else {
            const size_t slash = path.rfind('/');
            path =
                (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
    }
    return path;
}

void split_path(const std::string& path, std::string* dir, std::string* name) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        *dir = ".";
        *name = path;
    } else if (slash + 1 == path.size()) {
        *dir = path;
        *name = ".";
    } else {
        *dir = slash == 0 ? "/" : path.substr(0, slash);
        *name = path.substr(slash + 1);
    }
}

bool write_all(int fd, const void* data, size_t size, off_t offset) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = offset < 0 ? write(fd, bytes, size) : pwrite(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
        if (offset >= 0)
            offset += n;
    }
    return true;
}
