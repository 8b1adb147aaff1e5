// SPDX-License-Identifier: MIT
// platform/text_input.h over the bytes a fuzz target hands in
// (imgbuild_run.h), translated as the header says: CR LF arrives as LF, a
// Ctrl-Z ends the input, every other byte arrives unchanged.
#include "fuzz/imgbuild/imgbuild_run.h"
#include "platform/text_input.h"

namespace {
std::string g_input;
size_t g_pos = 0;
} // namespace

void text_input_model_reset(const std::string& bytes) {
    g_input = bytes;
    g_pos = 0;
}

int text_input_read(char* buf, int max) {
    int n = 0;
    while (n < max && g_pos < g_input.size()) {
        char c = g_input[g_pos];
        if (c == '\x1A') {
            g_pos = g_input.size();
            break;
        }
        ++g_pos;
        if (c == '\r' && g_pos < g_input.size() && g_input[g_pos] == '\n') {
            ++g_pos;
            c = '\n';
        }
        buf[n++] = c;
        if (c == '\n')
            break;
    }
    return n;
}
