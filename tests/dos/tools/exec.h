// SPDX-License-Identifier: MIT
// Running a child program from the harness's helpers (INT 21h 4Bh 00h).
#ifndef FWKIT_TESTS_DOS_TOOLS_EXEC_H
#define FWKIT_TESTS_DOS_TOOLS_EXEC_H

#include <stdint.h>

// Runs the program at path with tail, a command tail as it stands in a PSP
// (length byte, text, CR), in near memory; the child inherits the standard
// handles and a copy of this program's environment. False when DOS could not
// start it.
bool exec_program(const char* path, const char* tail);

// The exit code of the child that ended last (INT 21h 4Dh).
uint8_t child_exit_code();

#endif
