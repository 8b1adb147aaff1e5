// Status values of the loader and their messages.
#ifndef FWKIT_UCLOAD_STATUS_REPORT_H
#define FWKIT_UCLOAD_STATUS_REPORT_H

#include <stdint.h>

struct STATUS_ENTRY {
    uint8_t code;
    const char* message; // ends in a newline
};

// Service codes (86h, 90h-98h), file error codes (E0h-EAh) and memory
// allocation codes (C0h-C3h), searched from the first row.
extern const STATUS_ENTRY status_table[25];

// 0 when the status code (the high byte of `status`) is 00h. Otherwise prints
// the row's message, or the unknown-code line (nothing for code FFh, whose
// failure was reported already), and ends the program with exit code 255.
uint16_t report_status(uint16_t status);

#endif
