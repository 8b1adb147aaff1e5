// SPDX-License-Identifier: MIT
// The harness's console: Bochs prints every byte written to port E9h
// (port_e9_hack) on its standard output.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "platform/ports.h"
#include "tests/bochs/harness/harness.h"

namespace {
constexpr uint16_t kE9 = 0xE9;
}

void e9_write(const char* bytes, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i)
        port_out8(kE9, static_cast<uint8_t>(bytes[i]));
}

void protocol_line(const char* format, ...) {
    char line[124];
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(line, sizeof line - 1, format, ap);
    va_end(ap);
    if (n < 0)
        n = 0;
    if (n > static_cast<int>(sizeof line) - 2)
        n = sizeof line - 2; // cut, as vsnprintf did
    line[n] = '\n';
    e9_write(line, static_cast<uint16_t>(n + 1));
}
