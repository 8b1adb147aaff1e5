// SPDX-License-Identifier: MIT
// The part table: where in flash each variable's value is recorded.
#ifndef FWKIT_FLASHINV_PART_TABLE_H
#define FWKIT_FLASHINV_PART_TABLE_H

#include <stdint.h>

struct PartTableRow {
    uint32_t block_start; // first address at which the signature may begin
    uint32_t block_end;   // last such address; 0: exactly at block_start
    char signature[30];   // zero-filled behind the signature bytes
    uint16_t signature_length;
    char data[30];        // zero at start; receives the value (at most 29 bytes)
    uint32_t data_offset; // from the signature's first byte to the value
    uint16_t data_length;
    const char* env_var; // the variable that receives the value
};

constexpr int kPartTableRows = 8;
extern PartTableRow part_table[kPartTableRows];

// Replaces the form factor code in the first byte of `data` (the MBFF row's
// value, zero behind it) by its text: 0 "LPX", 1 "NLX", else "UNKNOWN".
void form_factor_text(char* data);

#endif
