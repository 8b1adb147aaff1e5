// SPDX-License-Identifier: MIT
// The version report: a boxed table with one row per part prefix, its values
// taken from the program's own environment.
#ifndef FWKIT_LVLSHOW_REPORT_H
#define FWKIT_LVLSHOW_REPORT_H

// The line formats of the table and the piece of horizontal lines that the
// border lines print through them.
struct TableStyle {
    const char* top;
    const char* row; // the header and each part's row
    const char* separator;
    const char* bottom;
    const char* piece;
};

extern const TableStyle kCp437Table;   // the code page 437 bytes
extern const TableStyle kUnicodeTable; // the same lines in UTF-8

// The description of a part from the first characters of its upper-cased
// prefix: its row's in the flash part table, or one of a few for parts that
// are not in flash, or "Other".
const char* part_description(const char* prefix);

void show_header(const TableStyle& style);
// Upper-cases the prefix in place, then prints a separator line and its row.
void show_part(const TableStyle& style, char* prefix);
void show_bottom(const TableStyle& style);

#endif
