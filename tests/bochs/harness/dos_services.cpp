// SPDX-License-Identifier: MIT
// The DOS services that the kit's C library calls (platform/dos/dos.h's
// dos_int21), answered by the harness instead of DOS: writes to handles 1
// and 2 become OUT and ERR lines on the E9h console, 4Ch ends the guarded
// step with its exit code. Every other function fails with carry set and
// error 1 (invalid function), and says so on the console.
#include <string.h>

#include "platform/dos/dos.h"
#include "tests/bochs/harness/harness.h"

namespace {

constexpr uint16_t kCarry = 1;
constexpr uint16_t kInvalidFunction = 1;

// One line being assembled per stream; a line longer than the buffer is cut
// into several lines.
struct LineBuffer {
    const char* keyword;
    char text[100];
    uint16_t length;
};
LineBuffer streams[2] = {{"OUT", {0}, 0}, {"ERR", {0}, 0}};

void flush(LineBuffer& b) {
    protocol_line("%s %.*s", b.keyword, static_cast<int>(b.length), b.text);
    b.length = 0;
}

void put(LineBuffer& b, char c) {
    if (c == '\r')
        return; // DOS text mode's CR before each LF
    if (c == '\n') {
        flush(b);
        return;
    }
    if (b.length == sizeof b.text)
        flush(b);
    b.text[b.length++] = c;
}

uint8_t function_of(const DosRegs* r) {
    return static_cast<uint8_t>(r->eax >> 8);
}

} // namespace

extern "C" void dos_int21(DosRegs* r) {
    switch (function_of(r)) {
    case 0x40: {
        const uint16_t handle = static_cast<uint16_t>(r->ebx);
        const uint16_t count = static_cast<uint16_t>(r->ecx);
        const char* bytes = reinterpret_cast<const char*>(static_cast<uintptr_t>(r->edx & 0xFFFF));
        if (handle == 1 || handle == 2) {
            for (uint16_t i = 0; i < count; ++i)
                put(streams[handle - 1], bytes[i]);
            r->eax = count;
            r->flags = 0;
            return;
        }
        break;
    }
    case 0x4C:
        for (LineBuffer& b : streams)
            if (b.length)
                flush(b);
        harness_exit(static_cast<uint8_t>(r->eax));
    default:
        break;
    }
    protocol_line("NOTE INT 21h function %02Xh not served", function_of(r));
    r->eax = kInvalidFunction;
    r->flags = kCarry;
}
