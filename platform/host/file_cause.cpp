// SPDX-License-Identifier: MIT
// Host binding of platform/file_cause.h: one line on standard error in the
// shape of platform/host/host_warning.h.
#include "platform/file_cause.h"
#include "platform/host/host_file.h"
#include "platform/host/host_warning.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace {
// An empty name names no file, whatever was asked of it; the system says
// ENOENT of it.
void warn(const char* path, const char* wrong, int error, const char* instead) {
    if (*path == 0)
        host_warning(path, "is an empty file name", ENOENT, instead);
    else
        host_warning(path, wrong, error, instead);
}
} // namespace

void file_cause(const char* path, FileAction action, const char* instead) {
    const int error = errno;
    warn(path,
         action == FileAction::follow_link ? link_refused_text(path, error)
                                           : file_action_text(action),
         error, instead);
}

void file_stream_cause(const char* path, FILE* file, const char* instead) {
    const int error = errno;
    struct stat st;
    if (fstat(fileno(file), &st) == 0 && !S_ISREG(st.st_mode))
        host_warning(path, not_regular_text(st.st_mode), 0, instead);
    else if (std::ferror(file))
        warn(path, file_action_text(FileAction::read), error, instead);
}

FILE* file_open_input(const char* name) {
    FILE* file = std::fopen(name, "rb");
    struct stat st;
    if (file && fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    // Unbuffered: every reader takes its bytes in blocks of its own (or a
    // few header bytes once), which then go straight from the file, with no
    // buffer to allocate, size and give back for each file opened.
    if (file)
        std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}
