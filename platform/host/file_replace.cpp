// SPDX-License-Identifier: MIT
// Host binding of platform/file_replace.h over the host's one file
// replacement (platform/host/file_replacement.h).
#include "platform/file_replace.h"
#include "platform/file_replace_steps.h"
#include "platform/host/file_replacement.h"
#include "platform/host/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
    // The permission check that a write in place would meet, asked without
    // opening the file: an open for writing would break a read lease on it,
    // such as the one that lends an INPUT file's pages to imgbuild's buffer.
    if (faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) != 0)
        return FileKind::refused;
    return FileKind::regular;
}

bool file_write_whole(const char* name, WriteContentsFn write_contents, void* context,
                      FileKind* found, FileAction* failed) {
    std::string target;
    if (!follow_links(name, &target)) {
        *found = FileKind::refused;
        *failed = FileAction::follow_link;
        file_cause(name, *failed);
        return false;
    }
    return file_write_target(target.c_str(), write_contents, context, found, failed);
}

bool file_replace_new(const char* target, WriteContentsFn write_contents, void* context,
                      FileAction* failed) {
    std::string dir, name;
    split_path(target, &dir, &name);
    const int dir_fd = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) {
        *failed = FileAction::create_beside;
        return false;
    }
    Replacement how;
    // Names of the directory: the candidates beside the target's own name
    // (which may hold a '\\' or ':' that the rule takes as a directory part).
    std::vector<char> candidate(name.size() + sizeof kNewFileStem + 4);
    how.temp_name = [&](int k, std::string* temp) {
        if (!temp_name_beside(name.c_str(), kNewFileStem, k, candidate.data(), candidate.size()))
            return false;
        *temp = candidate.data();
        return true;
    };
    how.tries = kTempCandidates;
    how.own_names_after = true;
    how.dir = dir;
    how.write = [&](int fd) {
        const int copy = dup(fd);
        FILE* file = copy < 0 ? nullptr : fdopen(copy, "wb");
        if (!file) {
            if (copy >= 0)
                close(copy);
            return false;
        }
        const bool written = write_contents(file, context);
        const int error = errno;
        const bool closed = std::fclose(file) == 0;
        if (!written)
            errno = error;
        return written && closed;
    };
    ReplacementFailure failure;
    const bool ok = replace_file(dir_fd, name.c_str(), how, &failure);
    close(dir_fd);
    if (!ok) {
        *failed = failure.step;
        errno = failure.error;
    }
    return ok;
}
