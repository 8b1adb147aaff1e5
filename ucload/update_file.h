// SPDX-License-Identifier: MIT
// The update file: loading its record into the BIOS, showing its revision.
#ifndef FWKIT_UCLOAD_UPDATE_FILE_H
#define FWKIT_UCLOAD_UPDATE_FILE_H

#include <stdint.h>

#include "ucload/status_report.h"
#include "ucload/update_records.h"

// Writes the first 2048-byte record of `file_name` into the slot that
// find_slot chooses (slot 0, with a warning, when none fits). The result is
// the status of the search or the write; undefined_file_error for a file
// shorter than one record; reported for a file that cannot be opened (the
// system's report is printed).
StatusValue load_update(const char* file_name, UpdateRecords* records);

// Puts the low 8 bits of the update revision of `file_name`'s record into
// `level` (at least 3 characters) as two hexadecimal digits: ok. A file that
// cannot be opened or is shorter than one record is reported here: reported.
UpdateStatus read_file_level(char* level, const char* file_name, UpdateRecords* records);

// Writes the n - 1 low hexadecimal digits of `value` (upper case, most
// significant first) and a NUL into `buffer`; returns it.
char* to_hex(char* buffer, uint32_t value, uint16_t n);

#endif
