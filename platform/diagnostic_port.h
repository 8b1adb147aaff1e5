// SPDX-License-Identifier: MIT
// The power-on self-test diagnostic port: a byte written to it shows on a
// diagnostic card's display and does nothing else, so a program can leave a
// trace of where it is. Nothing answers a read.
#ifndef FWKIT_PLATFORM_DIAGNOSTIC_PORT_H
#define FWKIT_PLATFORM_DIAGNOSTIC_PORT_H

#include <stdint.h>

constexpr uint16_t kPostPort = 0x80;

#endif
