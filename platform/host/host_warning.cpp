// SPDX-License-Identifier: MIT
#include "platform/host/host_warning.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Appends text to out (room n, at least 1); async-signal-safe.
void add(char* out, size_t n, size_t* at, const char* text) {
    // The bound keeps one byte of out for the terminator: with n 4 and "abcdef", "abc" and the
    // zero are stored. Once out is full, later calls add nothing.
    for (; *text && *at + 1 < n; ++text)
        out[(*at)++] = *text;
    out[*at] = '\0';
}

// Both public warning functions end here. The line is built on the stack and handed to one write
// call, with no stdio and no heap, which is what lets a signal handler use it.
void write_line(const char* subject, const char* wrong, int error, const char* instead) {
    char line[4096 + 512];
    const size_t n = host_warning_line(line, sizeof line, subject, wrong, error, instead);
    if (write(STDERR_FILENO, line, n) < 0) {
        // Standard error is gone: nothing else can be told.
    }
}

} // namespace

// size must be at least 2, because the line end and the terminator are stored however little room
// there is.
size_t host_warning_line(char* out, size_t size, const char* subject, const char* wrong, int error,
                         const char* instead) {
    size_t at = 0;
    out[0] = '\0';
    add(out, size, &at, program_invocation_short_name);
    add(out, size, &at, ": ");
    if (subject != nullptr) {
        add(out, size, &at, *subject ? subject : "''");
        add(out, size, &at, ": ");
    }
    add(out, size, &at, wrong);
    if (error != 0) {
        // strerrordesc_np is a table lookup, unlike strerror.
        const char* reason = strerrordesc_np(error);
        add(out, size, &at, ": ");
        // strerrordesc_np gives a null pointer for a number that is no known errno.
        add(out, size, &at, reason ? reason : "unknown error");
    }
    if (instead != nullptr) {
        add(out, size, &at, "; ");
        add(out, size, &at, instead);
    }
    // The line end even where the text was cut.
    if (at + 1 >= size)
        at = size - 2;
    out[at++] = '\n';
    out[at] = '\0';
    return at;
}

void host_warning(const char* subject, const char* wrong, int error, const char* instead) {
    // The flush may change errno, but error was passed by value, so the reason printed is still
    // the caller's.
    std::fflush(stdout);
    write_line(subject, wrong, error, instead);
}

void host_warning_from_signal_handler(const char* subject, const char* wrong, int error,
                                      const char* instead) {
    write_line(subject, wrong, error, instead);
}

// The texts are string literals, so a caller may keep the pointer, as file_problem does.
const char* file_action_text(FileAction action) {
    switch (action) {
    case FileAction::open:
        return "cannot be opened";
    case FileAction::read:
        return "cannot be read";
    case FileAction::open_for_writing:
        return "cannot be written";
    case FileAction::create_beside:
        return "no new file can be created beside it";
    case FileAction::write:
        return "cannot be written to the end";
    case FileAction::replace:
        return "the new file cannot take its place";
    case FileAction::lock:
        return "cannot be locked";
    case FileAction::follow_link:
        return "is a link that cannot be followed";
    case FileAction::examine:
        return "cannot be examined";
    case FileAction::changed:
        return "was changed by another program while it was being replaced";
    case FileAction::keep_mode:
        return "the new file cannot be given the old one's permissions";
    case FileAction::protected_file:
        return "is another user's file in a sticky world-writable directory, which the kernel's "
               "protected-regular rule does not let this user write";
    }
    // Reached only by a value that no case names.
    return "cannot be used";
}

const char* not_regular_text(mode_t mode) {
    if (S_ISDIR(mode))
        return "is a directory, not a regular file";
    if (S_ISFIFO(mode))
        return "is a FIFO, not a regular file";
    if (S_ISCHR(mode))
        return "is a character device, not a regular file";
    if (S_ISBLK(mode))
        return "is a block device, not a regular file";
    if (S_ISSOCK(mode))
        return "is a socket, not a regular file";
    // A mode of 0, which open_for_writing stores when fstat fails, matches no type above and ends
    // here.
    return "is not a regular file";
}
