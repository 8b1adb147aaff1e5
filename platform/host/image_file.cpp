// Host binding of platform/image_file.h.
#include "platform/image_file.h"

#include <errno.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

// Null comes back only when the open itself fails; any other stream, even a directory's, goes to
// the caller to close.
FILE* image_file_open(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "%s: %s cannot be opened: %s; it is passed over.\n",
                     program_invocation_short_name, path, std::strerror(errno));
        return nullptr;
    }
    struct stat st;
    // On Linux fopen with "rb" succeeds on a directory and only reads fail, with EISDIR, so errno
    // holds no reason here and the constant supplies it.
    if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode))
        std::fprintf(stderr, "%s: %s is a directory, not an image file: %s; no version is read.\n",
                     program_invocation_short_name, path, std::strerror(EISDIR));
    return f;
}
