// SPDX-License-Identifier: MIT
// The service's interrupt entry: INT 15h AX = D042h is served by
// ucsvc_serve(), every other call goes on to the vector that was there
// before.
#ifndef FWKIT_TESTS_DOS_UPDATE_SERVICE_INT15_ENTRY_H
#define FWKIT_TESTS_DOS_UPDATE_SERVICE_INT15_ENTRY_H

#include <stdint.h>

// The caller's registers as the entry found them (ESP after the INT pushed
// FLAGS, CS and IP), and what the entry gives back: the registers as they are
// here when ucsvc_serve() returns, CF from `carry`. The offsets are the
// entry's.
struct CallFrame {
    uint32_t eax, ebx, ecx, edx, esi, edi, ebp, esp; // 0, 4, ..., 28
    uint16_t ss, ds, es, fs, gs;                     // 32, 34, ..., 40
    uint8_t carry;                                   // 42
};

extern "C" {
extern CallFrame ucsvc_frame;
extern uint16_t ucsvc_old_int15[2]; // offset, segment
void ucsvc_int15();                 // the handler (not callable from C)
// Serves the call in ucsvc_frame, on the service's own stack with DS = ES =
// SS = CS and interrupts disabled.
void ucsvc_serve();
}

#endif
