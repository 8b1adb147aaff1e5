// SPDX-License-Identifier: MIT
#include "platform/host/host_file.h"
#include "platform/host/host_warning.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

int open_regular_file(int dir_fd, const char* name, struct stat* st, FileProblem* problem,
                      int flags) {
    const int fd = openat(dir_fd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags);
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

namespace {

// The text of the link at path; false where it is no link (any more).
bool link_text(const std::string& path, std::string* text) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return false;
    text->assign(static_cast<size_t>(st.st_size) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), text->data(), text->size());
    if (n <= 0 || static_cast<size_t>(n) >= text->size())
        return false; // changed meanwhile
    text->resize(static_cast<size_t>(n));
    return true;
}

// Where the link at path, whose text is text, leads: text, relative to the
// link's directory.
std::string link_leads_to(const std::string& path, const std::string& text) {
    if (text[0] == '/')
        return text;
    const size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + text;
}

// The full name of the file that fd (O_PATH) holds.
bool descriptor_path(int fd, std::string* path) {
    char proc[32], name[4096];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(proc, name, sizeof name);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof name || name[0] != '/') {
        if (n >= 0)
            errno = ENAMETOOLONG;
        return false;
    }
    path->assign(name, static_cast<size_t>(n));
    return true;
}

// Whether the kernel's protected-links rule refuses the link at path to
// this process: the link lies in a sticky world-writable directory, and
// neither this user nor the directory's owner owns it.
bool protected_link(const std::string& path) {
    struct stat link, dir;
    std::string dir_name, name;
    split_path(path, &dir_name, &name);
    return lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
           stat(dir_name.c_str(), &dir) == 0 &&
           (dir.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH) && link.st_uid != geteuid() &&
           link.st_uid != dir.st_uid;
}

} // namespace

bool follow_links(const char* name, std::string* final) {
    std::string path = name, text;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st;
        // No link (or no name to examine): nothing to follow; the caller's
        // own open or examination meets whatever the kernel says of it.
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *final = path;
            return true;
        }
        const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
        if (fd >= 0) {
            const bool named = descriptor_path(fd, final);
            close(fd);
            if (named)
                return true;
        } else if (errno != ENOENT) {
            return false;
        }
        // No /proc to ask (the kernel has just let this process follow the
        // link), or the kernel followed the chain and found no file at its
        // end: on from this link's text (each link after it is followed
        // as this one was).
        if (link_text(path, &text))
            path = link_leads_to(path, text);
    }
    errno = ELOOP;
    return false;
}

const char* link_refused_text(const char* name, int error) {
    if (error == EACCES) {
        std::string path = name, text;
        for (int hops = 0; hops <= kMaxLinks && link_text(path, &text); ++hops) {
            if (protected_link(path))
                return hops == 0 ? "is a link that the kernel's protected-links rule does not let "
                                   "this user follow (in a sticky world-writable directory, it "
                                   "belongs to neither this user nor the directory's owner)"
                                 : "leads through a link that the kernel's protected-links rule "
                                   "does not let this user follow (in a sticky world-writable "
                                   "directory, it belongs to neither this user nor the "
                                   "directory's owner)";
            path = link_leads_to(path, text);
        }
    }
    return "is a link that cannot be followed";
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
