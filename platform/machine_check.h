// SPDX-License-Identifier: MIT
// The machine the program runs on must be usable before it touches anything.
//
// Under DOS the machine is the PC itself and the check does nothing. On the
// host it is the directory named by FWKIT_MACHINE (or the host's own hardware
// when the variable is unset or empty): a name that is not a directory the
// user may search prints one line on standard error (the variable, the rule,
// the system's reason) and ends the program with `failure_exit`.
#ifndef FWKIT_PLATFORM_MACHINE_CHECK_H
#define FWKIT_PLATFORM_MACHINE_CHECK_H

// Returns only when the machine can be used.
void machine_check(int failure_exit);

#endif
