// Host binding of text-mode standard input: the CR LF and Ctrl-Z translation
// that the DOS C library applies, done on the raw bytes of file descriptor 0.
#include "platform/text_input.h"

#include <unistd.h>

#include <cerrno>

namespace {
unsigned char g_raw[4096];
ssize_t g_fill = 0, g_pos = 0;
bool g_ended = false; // end of file or Ctrl-Z seen: nothing more is read

// The next raw byte, -1 at the end, -2 on a read error.
int RawPeek() {
    if (g_pos == g_fill) {
        if (g_ended)
            return -1;
        ssize_t n;
        do
            n = read(0, g_raw, sizeof g_raw);
        while (n < 0 && errno == EINTR);
        if (n < 0)
            return -2;
        if (n == 0) {
            g_ended = true;
            return -1;
        }
        g_fill = n;
        g_pos = 0;
    }
    return g_raw[g_pos];
}
} // namespace

int text_input_read(char* buf, int max) {
    int n = 0;
    while (n < max) {
        int c = RawPeek();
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
            int next = RawPeek();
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
