// SPDX-License-Identifier: MIT
#include "platform/host/machine.h"
#include "platform/host/model_state.h"
#include "platform/machine_check.h"
#include "platform/host/host_file.h"
#include "platform/host/host_warning.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Room for the machine directory's name and the longest file name behind it.
constexpr size_t kPathMax = 4096;
constexpr size_t kLongestFileName = longest_machine_file_name();

// Which files have been reported this run: each is reported once.
bool reported[kMachineFileCount] = {};

// Reports a file that breaks its rule, once per file: "PATH: WRONG[: REASON];
// what the program does without it".
void refuse(const MachineFileRule& rule, const char* path, const char* wrong, int error = 0) {
    bool& done = reported[static_cast<size_t>(rule.file)];
    if (done)
        return;
    done = true;
    host_warning(path, wrong, error, rule.otherwise);
}

bool size_fits(const MachineFileRule& rule, const char* path, unsigned long long size) {
    if (machine_file_size_fits(rule, size))
        return true;
    char wrong[128];
    std::snprintf(wrong, sizeof wrong, "holds %llu bytes, not %s", size, rule.sizes);
    refuse(rule, path, wrong);
    return false;
}

// Opens a machine file for reading: a regular file within its rule's largest
// size (platform/host/host_file.h), or -1. *size is the file's size.
int open_checked(const MachineFileRule& rule, char* path, off_t* size) {
    if (!machine_path(rule.file, path, kPathMax))
        return -1;
    struct stat st;
    FileProblem problem;
    const int fd = open_regular_file(AT_FDCWD, path, &st, &problem);
    if (fd < 0) {
        struct stat link;
        // Absent is the normal case of an optional part; a dangling link is not.
        if (problem.error != ENOENT || lstat(path, &link) == 0)
            refuse(rule, path, problem.wrong, problem.error);
        return -1;
    }
    if (!size_fits(rule, path, static_cast<unsigned long long>(st.st_size))) {
        close(fd);
        return -1;
    }
    *size = st.st_size;
    return fd;
}

// ports.log: its path, and the descriptor that stays open for the run once
// the first line is written (a signal handler appends through it as well);
// whether a line has been lost (the log then ends there).
char log_path[kPathMax] = "";
int log_fd = -1;
bool log_regular = false; // a file that can be cut back (not a device)
bool log_failed = false;

bool prepare_log() {
    if (!log_path[0] && !machine_path(MachineFile::ports_log, log_path, sizeof log_path))
        log_path[0] = '\0';
    return log_path[0] != '\0';
}

// Opens the log for appending, once per run. errno tells why on failure.
bool open_log() {
    if (log_fd >= 0)
        return true;
    struct stat st;
    log_fd = open_for_writing(log_path, O_APPEND | O_CREAT, &st);
    log_regular = log_fd >= 0 && S_ISREG(st.st_mode);
    return log_fd >= 0;
}

// Appends one whole line in one write, so that parallel runs appending to
// the same log never interleave within a line. On a short write the log is
// cut back to where the line began, so that no broken line stays in it.
// errno tells why on failure.
bool append_line(const char* line, size_t len) {
    if (!open_log())
        return false;
    const ssize_t n = write(log_fd, line, len);
    if (n == static_cast<ssize_t>(len))
        return true;
    int err = n < 0 ? errno : ENOSPC;
    if (n > 0 && log_regular) {
        // An appending descriptor stands just behind the bytes it wrote.
        const off_t end = lseek(log_fd, 0, SEEK_CUR);
        if (end >= n && ftruncate(log_fd, end - n) != 0)
            err = errno;
    }
    close(log_fd);
    log_fd = -1;
    errno = err;
    return false;
}

} // namespace

const char* machine_dir() {
    const char* dir = std::getenv("FWKIT_MACHINE");
    return (dir && *dir) ? dir : nullptr;
}

bool machine_path(MachineFile file, char* out, size_t n) {
    const char* dir = machine_dir();
    if (!dir)
        return false;
    int len = std::snprintf(out, n, "%s/%s", dir, machine_file_name(file));
    return len > 0 && static_cast<size_t>(len) < n;
}

void machine_check(int failure_exit) {
    const char* dir = machine_dir();
    if (!dir)
        return;
    const char* wrong = "does not name a directory";
    int err = 0;
    struct stat st;
    if (std::strlen(dir) + kLongestFileName >= kPathMax) {
        wrong = "names a directory whose files' paths do not fit in 4095 bytes";
        err = ENAMETOOLONG;
    } else if (stat(dir, &st) != 0) {
        err = errno;
    } else if (!S_ISDIR(st.st_mode)) {
        err = ENOTDIR;
    } else if (access(dir, X_OK) != 0) {
        wrong = "names a directory that this user may not search";
        err = errno;
    }
    if (err == 0)
        return;
    host_warning((std::string("FWKIT_MACHINE=") + dir).c_str(), wrong, err);
    std::exit(failure_exit);
}

FILE* machine_open(MachineFile file) {
    const MachineFileRule& rule = machine_file_rule(file);
    char path[kPathMax];
    off_t size;
    const int fd = open_checked(rule, path, &size);
    if (fd < 0)
        return nullptr;
    FILE* f = fdopen(fd, "r");
    if (!f) {
        refuse(rule, path, file_action_text(FileAction::read), errno);
        close(fd);
    }
    return f;
}

bool machine_read_all(MachineFile file, unsigned char** data, size_t* size) {
    const MachineFileRule& rule = machine_file_rule(file);
    char path[kPathMax];
    off_t expected;
    const int fd = open_checked(rule, path, &expected);
    if (fd < 0)
        return false;
    // One byte more than fstat said shows a file that grew meanwhile.
    const size_t room = static_cast<size_t>(expected) + 1;
    unsigned char* bytes = static_cast<unsigned char*>(std::malloc(room));
    size_t got = 0;
    int err = bytes ? 0 : ENOMEM;
    while (err == 0 && got < room) {
        const ssize_t n = read(fd, bytes + got, room - got);
        if (n < 0 && errno != EINTR)
            err = errno;
        else if (n == 0)
            break;
        else if (n > 0)
            got += static_cast<size_t>(n);
    }
    close(fd);
    if (err != 0)
        refuse(rule, path, file_action_text(FileAction::read), err);
    else if (got != static_cast<size_t>(expected))
        refuse(rule, path, "changed its size while it was read");
    if (err != 0 || got != static_cast<size_t>(expected)) {
        std::free(bytes);
        return false;
    }
    *data = bytes;
    *size = got;
    return true;
}

void machine_files_reset() {
    for (bool& done : reported)
        done = false;
    if (log_fd >= 0)
        close(log_fd);
    log_fd = -1;
    log_path[0] = '\0';
    log_regular = false;
    log_failed = false;
}

void machine_log_prepare() {
    // Opened here, outside the handler, when it is not open yet; a failure
    // is left for the next line to find and tell.
    if (!log_failed && prepare_log())
        open_log();
}

void machine_log_write(const char* line, size_t len) {
    if (log_failed || !log_path[0])
        return;
    if (!append_line(line, len))
        log_failed = true; // a signal handler cannot report it; the log ends here
}

void machine_log(const char* fmt, ...) {
    // Each line is one write straight to the file, so the log is complete
    // whatever way the program ends (exit from a failure path, a signal
    // handler's _exit).
    if (log_failed || !prepare_log())
        return;
    char line[256];
    va_list ap;
    va_start(ap, fmt);
    int len = std::vsnprintf(line, sizeof line - 1, fmt, ap);
    va_end(ap);
    if (len < 0)
        return;
    if (static_cast<size_t>(len) > sizeof line - 2)
        len = sizeof line - 2;
    line[len++] = '\n';
    if (append_line(line, static_cast<size_t>(len)))
        return;
    log_failed = true;
    host_warning(log_path, "cannot be appended to", errno,
                 machine_file_rule(MachineFile::ports_log).otherwise);
}
