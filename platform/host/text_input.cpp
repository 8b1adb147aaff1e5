// SPDX-License-Identifier: MIT
// Host binding of text-mode standard input: the CR LF and Ctrl-Z translation
// that the DOS C library applies, done on the raw bytes of standard input or
// of the file named on the command line.
#include "platform/text_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_cause.h"
#include "platform/host_options.h"
#include "platform/host/host_warning.h"

namespace {
int g_fd = 0;                          // standard input, or the file text_input_choose() opened
const char* g_name = "standard input"; // as a message names it
unsigned char g_raw[4096];
ssize_t g_fill = 0, g_pos = 0;
bool g_ended = false; // end of file or Ctrl-Z seen: nothing more is read

// The next raw byte, -1 at the end, -2 on a read error.
int raw_peek() {
    if (g_pos == g_fill) {
        if (g_ended)
            return -1;
        ssize_t n;
        do
            n = read(g_fd, g_raw, sizeof g_raw);
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            host_warning(g_name, file_action_text(FileAction::read), errno);
            g_ended = true; // told once; nothing more is read
            return -2;
        }
        if (n == 0) {
            g_ended = true;
            return -1;
        }
        g_fill = n;
        g_pos = 0;
    }
    return g_raw[g_pos];
}

// The usage on standard error, after what is wrong with word when there is
// something.
[[noreturn]] void refuse(const char* word, const char* wrong) {
    if (wrong != nullptr)
        host_warning(word, wrong);
    show_usage_text(stderr);
    std::exit(255);
}

// Opens the named file as the input; a directory is refused here, where the
// name is still known, rather than at the first read.
void open_named(const char* name) {
    FILE* file = file_open_input(name);
    if (file == nullptr) {
        file_cause(name, FileAction::open);
        std::exit(255);
    }
    g_fd = fileno(file); // read raw, as standard input is; open to the end
    g_name = name;
}
} // namespace

void text_input_choose(int count, char** words) {
    if (count > 0 && words[0][0] == '-' && words[0][1] != 0)
        refuse(words[0], "is not an option");
    if (count > 1)
        refuse(words[1], "is an extra argument (one script file at most)");
    if (count == 0 && isatty(0))
        refuse(nullptr, nullptr);
    if (count == 1 && std::strcmp(words[0], "-") != 0)
        open_named(words[0]);
}

int text_input_read(char* buf, int max) {
    int n = 0;
    while (n < max) {
        int c = raw_peek();
        if (c == -2) {
            return -1;
        }
        if (c < 0 || c == 0x1A) {
            g_ended = true;
            g_pos = g_fill;
            break;
        }
        ++g_pos;
        if (c == '\r') {
            int next = raw_peek();
            if (next == -2) {
                return -1;
            }
            if (next == '\n') {
                ++g_pos;
                c = '\n';
            }
        }
        buf[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return n;
}
