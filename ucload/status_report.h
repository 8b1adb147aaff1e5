// SPDX-License-Identifier: MIT
// Status values of the loader and their messages.
#ifndef FWKIT_UCLOAD_STATUS_REPORT_H
#define FWKIT_UCLOAD_STATUS_REPORT_H

#include <stdint.h>

#include "platform/bios_update.h"

// ucload's exit code for any failure (and for the usage text).
constexpr int kFailureExitCode = 255;

// What a run of the loader ends with.
struct StatusValue {
    UpdateStatus code; // ok: success
    uint8_t al;        // AL of the service call that gave the code, else 0
};

struct StatusEntry {
    UpdateStatus code;
    const char* message; // ends in a newline
};

// Service codes (86h, 90h-98h), file error codes (E0h-EAh) and memory
// allocation codes (C0h-C3h), searched from the first row.
extern const StatusEntry status_table[25];

// The exit code for `status`: 0 for code ok (AL is not looked at).
// Otherwise kFailureExitCode, after the row's message, or the unknown-code
// line with code and AL (nothing for UpdateStatus::reported, whose failure
// was reported already).
int report_status(StatusValue status);

#endif
