// SPDX-License-Identifier: MIT
// The bare-machine harness that runs the kit's DOS objects under Bochs.
//
// A boot sector (boot_sector.s) loads one check program, linked like a .COM
// (platform/dos/com.ld), to 1000h:0100h and jumps to it; start.cpp sets up
// the segment, hooks interrupt vector 0Dh (#GP) and calls run_checks(). The
// program speaks a line protocol through Bochs's port E9h console, read back
// by the host side (tests/bochs/bochs.h):
//
//   RESULT name value       a value a check measured
//   STEP name RETURN        a guarded step returned
//   STEP name EXIT n        it ended through exit(n) (INT 21h 4Ch)
//   STEP name FAULT 0D      it raised a general protection fault
//   OUT text / ERR text     a line the kit's code wrote to standard output
//                           or standard error (INT 21h 40h, CR dropped)
//   ENV NAME=value          an entry of the parent environment block
//   FAULT 0D cs:ip          a fault outside any guarded step; the run ends
//   EXIT n                  exit(n) outside any guarded step; the run ends
//   DONE                    every check ran; the run ends
//
// Then the program writes "Shutdown" to port 8900h, which ends Bochs.
#ifndef FWKIT_TESTS_BOCHS_HARNESS_HARNESS_H
#define FWKIT_TESTS_BOCHS_HARNESS_HARNESS_H

#include <stdint.h>

// Each check program defines this: the checks of one Bochs run.
void run_checks();

// Bytes to Bochs's console, port E9h.
void e9_write(const char* bytes, uint16_t count);

// One protocol line (printf-style, at most 120 characters), ended by '\n'.
void protocol_line(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Runs fn; a #GP inside it, or exit() (INT 21h 4Ch), comes back here with
// the stack as it was at the call. Writes the STEP line of how it ended.
void guarded_step(const char* name, void (*fn)());

// exit(code) of the kit's code (INT 21h 4Ch, dos_services.cpp): back to the
// guarded step, or EXIT and the end of the run outside one.
[[noreturn]] void harness_exit(uint8_t code);

#endif
