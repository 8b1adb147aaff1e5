// The run state that every part of imgbuild shares: the image buffer and the
// window of addresses it stands for, the verbose flag, the line counter, and
// the two error reports.
#ifndef FWKIT_IMGBUILD_RUN_STATE_H
#define FWKIT_IMGBUILD_RUN_STATE_H

#include <stdint.h>

#include "imgbuild/tokens.h"

extern int32_t BufferOrigin; // the address of the buffer's first byte
extern int32_t BufferSize;   // bytes in the buffer
extern int16_t BufferExists; // 1 once the buffer has been created
extern int16_t verbose;      // progress messages on standard output
extern int32_t lineno;       // line ends returned by the scanner, plus 1

// Creates the zero-filled buffer for range, or for the default window when
// range is null. Returns only on success.
void GetBuffer(const brange* range);

// Checks range against the window and gives the buffer offset of its first
// byte and its byte count. A null range is the whole window; *effective
// (when not null) receives the range that was used. Returns only when valid.
void Range2PtrSize(const brange* range, uint32_t* offset, int32_t* size, brange* effective);

// Reports a syntax error on the line of the parser's lookahead token.
void yyerror(const char* s);

// Reports a fatal error on the line of the statement just read (whose line
// end has been counted) and ends the run with exit code 255.
[[noreturn]] void Fatal(const char* s);

// The same on an explicit line: the segment and offset check of an address
// runs before its line end has been read.
[[noreturn]] void FatalOnLine(int32_t line, const char* s);

// Wrapping 32-bit address arithmetic (the address after a window may lie at
// 2^31 or 2^32).
inline int32_t AddressAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t AddressSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The window's last address.
inline int32_t WindowLast() {
    return AddressAdd(BufferOrigin, BufferSize - 1);
}

#endif
