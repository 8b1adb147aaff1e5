// SPDX-License-Identifier: MIT
// UCSVC: a resident BIOS update service for DOSBox, whose own BIOS has none
// (INT 15h AX = D042h answers 86h there).
//
// It serves the sub-functions that the loader uses (00h presence, 01h write,
// 03h read) over update slots in its own memory, with the checks and status
// codes of the host's model (platform/update_record_check.h, the same source)
// and the processor's own signature. Each call also has the caller's side of
// the interface checked (caller_rules.h); every call and every broken rule
// goes into a log that a later UCSVC /D writes out with the slots.
#ifndef FWKIT_TESTS_DOS_UPDATE_SERVICE_SERVICE_H
#define FWKIT_TESTS_DOS_UPDATE_SERVICE_SERVICE_H

#include <stdint.h>

#include "platform/bios_update.h"

constexpr uint16_t kMaxSlots = 8;
constexpr uint16_t kLogBytes = 3072;

// A private sub-function: CF clear, ES:DI at the resident copy's
// ServiceState, CX its size, SI kLocateMagic. UCSVC finds itself with it.
constexpr uint8_t kLocate = 0xF0;
constexpr uint16_t kLocateMagic = 0x5553; // "US"

// Everything the service keeps. A later UCSVC (the same executable, so the
// same layout at the same offset) copies it into or out of the resident copy.
struct ServiceState {
    uint32_t signature; // the processor's, CPUID leaf 1
    uint16_t first_mcb; // DOS's first memory control block (INT 21h 52h)
    uint16_t slot_count;
    uint16_t log_used;
    uint16_t log_full;   // the "log full" line is written
    char log[kLogBytes]; // text lines, '\n' ends
    uint8_t slots[kMaxSlots * kRecordBytes];
};
extern ServiceState service_state;

// Appends one line (printf format, '\n' added) to the log; a line that no
// longer fits ends the log with "log full".
void log_line(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif
