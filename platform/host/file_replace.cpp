// Host binding of file replacement: POSIX rename, which swaps the new file in
// in one step.
#include "platform/file_replace.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

bool file_is_replaceable(const char* name) {
    // lstat: a symbolic link is written through, as a direct write would;
    // renaming onto it would replace the link and leave its target as it was.
    struct stat st;
    if (lstat(name, &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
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
