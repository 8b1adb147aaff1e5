/*
 * One ok flag runs through write, sync and close, and decides whether the temporary file is
 * renamed over the target or removed.
 */
#include "platform/host/replace_contents.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

bool replace_file_contents(const char* path, const void* data, size_t size) {
    // Sharing the target's directory keeps both names on one file system, as rename requires.
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    // mkstemp creates the file for its owner alone; the file keeps its mode.
    struct stat old;
    if (stat(path, &old) == 0)
        fchmod(fd, old.st_mode & 07777);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    bool ok = true;
    for (size_t done = 0; ok && done < size;) {
        const ssize_t n = write(fd, bytes + done, size - done);
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    ok = fsync(fd) == 0 && ok;
    // close comes before && ok so that the descriptor is released even after a failed write.
    ok = close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path) == 0)
        return true;
    unlink(temp.c_str());
    return false;
}
