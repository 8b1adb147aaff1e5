// SPDX-License-Identifier: MIT
// Status values of the loader and their messages.
#ifndef FWKIT_UCLOAD_STATUS_REPORT_H
#define FWKIT_UCLOAD_STATUS_REPORT_H

#include <stdint.h>

#include "ucload/loader_status.h"

// ucload's exit code for any failure (and for the usage text).
constexpr int kFailureExitCode = 255;

// What a run of the loader ends with.
struct StatusValue {
    UpdateStatus code; // ok: success
    uint8_t al;        // AL of the service call that gave the code, else 0
};

// The exit code for `status`: 0 for code ok (AL is not looked at).
// Otherwise kFailureExitCode, after the code's message (every service and
// loader code has one), or the unknown-code line with code and AL (nothing
// for LoaderStatus::reported, whose failure was reported already).
int report_status(StatusValue status);

#endif
