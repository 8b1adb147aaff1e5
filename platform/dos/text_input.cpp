// SPDX-License-Identifier: MIT
// DOS binding of platform/text_input.h: the C library's text-mode stdin
// already turns CR LF into '\n' and ends at Ctrl-Z.
#include "platform/text_input.h"

#include <stdio.h>

int text_input_read(char* buf, int max) {
    int n = 0;
    while (n < max) {
        int c = fgetc(stdin);
        if (c == EOF)
            return ferror(stdin) && n == 0 ? -1 : n;
        buf[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    return n;
}

void text_input_choose(int, char**) {}
