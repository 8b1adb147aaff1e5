// SPDX-License-Identifier: MIT
// A copy out of a mapping that may fault: a page of /dev/mem that no device
// answers, or that a hypervisor withholds, raises SIGBUS or SIGSEGV when it is
// read, and that must end the read, not the program.
#ifndef FWKIT_PLATFORM_HOST_GUARDED_COPY_H
#define FWKIT_PLATFORM_HOST_GUARDED_COPY_H

#include <stddef.h>
#include <stdint.h>

// Copies size bytes from `from` to `to`, one byte access at a time (device
// memory: no wide or repeated reads). 0 when every byte was read; otherwise
// the signal that a read of `from` raised (SIGBUS, SIGSEGV), and `to` holds
// an unspecified part of the bytes. The program's own handlers for the two
// signals are in place again on return; a fault anywhere but in `from` ends
// the program as it would have without this.
int copy_catching_faults(uint8_t* to, const volatile uint8_t* from, size_t size);

#endif
