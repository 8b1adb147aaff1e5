// SPDX-License-Identifier: MIT
// The run state that the statements and the error reports share, in one
// context handed to the functions that use it: the window of addresses that
// the image buffer stands for, the verbose flag and the line counter; and the
// two error reports. The scanner's input buffer and the parser's stacks are
// each their own file's (static: the DOS build keeps large arrays out of its
// stack), as no other part reads them.
#ifndef FWKIT_IMGBUILD_RUN_STATE_H
#define FWKIT_IMGBUILD_RUN_STATE_H

#include <stdint.h>

#include "imgbuild/tokens.h"

// The largest window: 2 GB, all of one half of the 32-bit addresses (a
// larger one would straddle 80000000h, where the signed order of addresses
// that the range checks use turns over).
constexpr uint32_t kMaxWindowBytes = 0x80000000u;

struct RunState {
    int32_t buffer_origin = 0xE0000; // the address of the buffer's first byte
    uint32_t buffer_size = 0x20000;  // bytes in the buffer (at most kMaxWindowBytes)
    bool buffer_exists = false;      // set once the buffer has been created
    bool verbose = false;            // progress messages on standard output
    int32_t line = 1;                // line ends returned by the scanner, plus 1
};

// Creates the zero-filled buffer for range, or for the default window when
// range is null. Returns only on success.
void create_buffer(RunState& run, const AddressRange* range);

// create_buffer for the default window unless a buffer exists.
void ensure_buffer(RunState& run);

// Checks range against the window and gives the buffer offset of its first
// byte and its byte count. A null range is the whole window; *effective
// (when not null) receives the range that was used. Returns only when valid.
void locate_range(const RunState& run, const AddressRange* range, uint32_t* offset, uint32_t* size,
                  AddressRange* effective);

// Reports a syntax error on the line of the parser's lookahead token.
void report_syntax_error(const RunState& run, int lookahead, const char* message);

// Reports a fatal error on the line of the statement just read (whose line
// end has been counted) and ends the run with exit code 255.
[[noreturn]] void fatal(const RunState& run, const char* message);

// The same on an explicit line: the segment and offset check of an address
// runs before its line end has been read.
[[noreturn]] void fatal_on_line(int32_t line, const char* message);

// Wrapping 32-bit address arithmetic (the address after a window may lie at
// 2^31 or 2^32).
inline int32_t address_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t address_sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The window's last address.
inline int32_t window_last(const RunState& run) {
    return static_cast<int32_t>(static_cast<uint32_t>(run.buffer_origin) + run.buffer_size - 1);
}

#endif
