// Host binding of file replacement: a new file created with O_EXCL, synced,
// then renamed over the old one, which swaps it in in one step.
#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// As the kernel's limit on links followed while resolving one name.
const int kMaxLinks = 40;
} // namespace

FileKind file_kind(const char* name) {
    if (!*name) {
        errno = ENOENT; // stat would say so, but rename only after the writing
        return FileKind::refused;
    }
    struct stat st;
    if (stat(name, &st) != 0)
        return errno == ENOENT ? FileKind::absent : FileKind::refused;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR; // the cause that the caller names
        return FileKind::refused;
    }
    if (!S_ISREG(st.st_mode))
        return FileKind::device;
    // Opened for writing without truncation: the permission check that a
    // write in place would meet, with no change to the file.
    const int fd = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileKind::refused;
    close(fd);
    return FileKind::regular;
}

bool file_final_name(const char* name, char* out, size_t size) {
    std::string path = name;
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        std::string target(static_cast<size_t>(st.st_size) + 1, '\0');
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size())
            break; // changed under us: stat of the name reports what is there
        target.resize(static_cast<size_t>(n));
        if (target[0] == '/') {
            path = target;
        } else {
            const size_t slash = path.rfind('/');
            path =
                (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
    }
    if (path.size() + 1 > size) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

FILE* file_create_new(const char* name) {
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(name);
    }
    return file;
}

bool file_finish(FILE* file) {
    bool ok = std::fflush(file) == 0;
    ok = fsync(fileno(file)) == 0 && ok;
    return std::fclose(file) == 0 && ok;
}

bool file_replace(const char* from, const char* to) {
    // The new file takes the old one's permission bits, as a write over the
    // old file in place would have kept them.
    struct stat old;
    if (stat(to, &old) == 0)
        chmod(from, old.st_mode & 07777);
    return std::rename(from, to) == 0;
}

void file_remove(const char* name) {
    std::remove(name);
}
