// SPDX-License-Identifier: MIT
#include "platform/host/machine.h"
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
constexpr size_t kLongestFileName = sizeof "speaker.wav";

bool any_size(size_t) {
    return true;
}
bool valid_flash_size(size_t n) {
    return n >= kFlashMinBytes && n <= kFlashMaxBytes && (n & (n - 1)) == 0;
}
bool valid_rom_size(size_t n) {
    return n == kRomSmallBytes || n == kRomLargeBytes;
}

// What a file read from the machine directory must be, and what the program
// does instead when it is not. Each file is reported once per run.
struct FileRule {
    const char* name;
    size_t max_bytes;
    bool (*valid)(size_t);
    const char* sizes;     // the rule on its size, as the message states it
    const char* otherwise; // what the program does without the file
    bool reported;
};

FileRule rules[] = {
    {"flash.bin", kFlashMaxBytes, valid_flash_size, "a power of two from 64 KB to 16 MB",
     "it is left unmapped", false},
    {"rom.bin", kRomLargeBytes, valid_rom_size, "64 KB or 128 KB", "it is left unmapped", false},
    {"cpuid", 4096, any_size, "at most 4096 bytes", "the host's processor answers", false},
    {"pci.cfg", 32, any_size, "at most 32 bytes", "the bridge's registers start at 0", false},
};

FileRule other_file = {"", ~size_t{0}, any_size, "", "it counts as absent", false};

FileRule* rule_for(const char* name) {
    for (FileRule& rule : rules)
        if (std::strcmp(rule.name, name) == 0)
            return &rule;
    return &other_file;
}

// Reports a file that breaks its rule, once per file: "PATH: WRONG[: REASON];
// what the program does without it".
void refuse(FileRule* rule, const char* path, const char* wrong, int error = 0) {
    if (rule->reported)
        return;
    rule->reported = true;
    host_warning(path, wrong, error, rule->otherwise);
}

bool size_fits(FileRule* rule, const char* path, unsigned long long size) {
    if (size <= rule->max_bytes && rule->valid(static_cast<size_t>(size)))
        return true;
    char wrong[128];
    std::snprintf(wrong, sizeof wrong, "holds %llu bytes, not %s", size, rule->sizes);
    refuse(rule, path, wrong);
    return false;
}

// Opens a machine file for reading: a regular file within its rule's largest
// size (platform/host/host_file.h), or -1. *size is the file's size.
int open_checked(const char* name, FileRule** rule_out, char* path, off_t* size) {
    FileRule* rule = rule_for(name);
    *rule_out = rule;
    if (!machine_path(name, path, kPathMax))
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
    if (!log_path[0] && !machine_path("ports.log", log_path, sizeof log_path))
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

bool machine_path(const char* name, char* out, size_t n) {
    const char* dir = machine_dir();
    if (!dir)
        return false;
    int len = std::snprintf(out, n, "%s/%s", dir, name);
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

FILE* machine_open(const char* name) {
    FileRule* rule;
    char path[kPathMax];
    off_t size;
    const int fd = open_checked(name, &rule, path, &size);
    if (fd < 0)
        return nullptr;
    FILE* f = fdopen(fd, "r");
    if (!f) {
        refuse(rule, path, file_action_text(FileAction::read), errno);
        close(fd);
    }
    return f;
}

bool machine_read_all(const char* name, unsigned char** data, size_t* size) {
    FileRule* rule;
    char path[kPathMax];
    off_t expected;
    const int fd = open_checked(name, &rule, path, &expected);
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
    host_warning(log_path, "cannot be appended to", errno, "the port log ends here");
}
