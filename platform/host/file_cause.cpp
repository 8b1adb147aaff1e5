// Host binding of platform/file_cause.h: one line on standard error,
// "PROGRAM: PATH: WHAT: REASON".
#include "platform/file_cause.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

FILE* file_open_input(const char* name) {
    FILE* file = std::fopen(name, "rb");
    struct stat st;
    if (file && fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

void file_cause(const char* path, FileAction action) {
    const int error = errno;
    // In the order of FileAction.
    static const char* const kWhat[] = {
        "cannot be opened for reading",
        "cannot be written",
        "no temporary file can be created beside it",
        "cannot be written to the end",
        "the new file cannot take its place",
    };
    const char* what = kWhat[static_cast<unsigned>(action)];
    std::fflush(stdout); // after the progress lines already printed
    if (error != 0)
        std::fprintf(stderr, "%s: %s: %s: %s\n", program_invocation_short_name, path, what,
                     std::strerror(error));
    else
        std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, path, what);
}
