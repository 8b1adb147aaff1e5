// SPDX-License-Identifier: MIT
#include "lvlshow/report.h"

#include <stdio.h>
#include <string.h>

#include "env/part_names.h"
#include "flashinv/part_table.h"
#include "platform/own_env.h"

// Code page 437: every column's piece is 15 C4h bytes, cut to 10 for the
// narrow columns, so that each line is 76 characters wide.
const TableStyle kCp437Table = {
    "\xDA\xC4%-15s\xC4\xC2\xC4%-15.15s\xC4\xC2\xC4%-10.10s\xC4\xC2\xC4%-10.10s\xC4\xC2\xC4%-10."
    "10s\xC4\xBF\n",
    "\xB3 %-15s \xB3 %-15.15s \xB3 %-10.10s \xB3 %-10.10s \xB3 %-10.10s \xB3\n",
    "\xC3\xC4%15s\xC4\xC5\xC4%15.15s\xC4\xC5\xC4%10.10s\xC4\xC5\xC4%10.10s\xC4\xC5\xC4%10.10s\xC4"
    "\xB4\n",
    "\xC0\xC4%-15s\xC4\xC1\xC4%-15.15s\xC4\xC1\xC4%-10.10s\xC4\xC1\xC4%-10.10s\xC4\xC1\xC4%-10."
    "10s\xC4\xD9\n",
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
};

// UTF-8: three bytes a box character, so the border widths count 3 bytes a
// column; the rows keep the widths of the values.
#define FWKIT_BOX_H "\xE2\x94\x80" // horizontal line
#define FWKIT_BOX_V "\xE2\x94\x82" // vertical line
#define FWKIT_BOX_H5 FWKIT_BOX_H FWKIT_BOX_H FWKIT_BOX_H FWKIT_BOX_H FWKIT_BOX_H
const TableStyle kUnicodeTable = {
    "\xE2\x94\x8C" FWKIT_BOX_H "%-45s" FWKIT_BOX_H "\xE2\x94\xAC" FWKIT_BOX_H "%-45.45s" FWKIT_BOX_H
    "\xE2\x94\xAC" FWKIT_BOX_H "%-30.30s" FWKIT_BOX_H "\xE2\x94\xAC" FWKIT_BOX_H
    "%-30.30s" FWKIT_BOX_H "\xE2\x94\xAC" FWKIT_BOX_H "%-30.30s" FWKIT_BOX_H "\xE2\x94\x90\n",
    FWKIT_BOX_V " %-15s " FWKIT_BOX_V " %-15.15s " FWKIT_BOX_V " %-10.10s " FWKIT_BOX_V
                " %-10.10s " FWKIT_BOX_V " %-10.10s " FWKIT_BOX_V "\n",
    "\xE2\x94\x9C" FWKIT_BOX_H "%45s" FWKIT_BOX_H "\xE2\x94\xBC" FWKIT_BOX_H "%45.45s" FWKIT_BOX_H
    "\xE2\x94\xBC" FWKIT_BOX_H "%30.30s" FWKIT_BOX_H "\xE2\x94\xBC" FWKIT_BOX_H
    "%30.30s" FWKIT_BOX_H "\xE2\x94\xBC" FWKIT_BOX_H "%30.30s" FWKIT_BOX_H "\xE2\x94\xA4\n",
    "\xE2\x94\x94" FWKIT_BOX_H "%-45s" FWKIT_BOX_H "\xE2\x94\xB4" FWKIT_BOX_H "%-45.45s" FWKIT_BOX_H
    "\xE2\x94\xB4" FWKIT_BOX_H "%-30.30s" FWKIT_BOX_H "\xE2\x94\xB4" FWKIT_BOX_H
    "%-30.30s" FWKIT_BOX_H "\xE2\x94\xB4" FWKIT_BOX_H "%-30.30s" FWKIT_BOX_H "\xE2\x94\x98\n",
    FWKIT_BOX_H5 FWKIT_BOX_H5 FWKIT_BOX_H5,
};
#undef FWKIT_BOX_H5
#undef FWKIT_BOX_V
#undef FWKIT_BOX_H

namespace {

void print_border(const char* format, const char* piece) {
    printf(format, piece, piece, piece, piece, piece);
}

// The value of a part's variable in the own environment, or the placeholder.
const char* part_value(const char* prefix, PartField field, const char* absent) {
    const char* value = own_env_value(part_variable(prefix, field).name);
    return value != nullptr ? value : absent;
}

// The parts with no row in the flash part table.
struct PartDescription {
    const char* description;
    const char* described; // for every prefix that begins with these
};
const PartDescription kOtherDescriptions[] = {
    {"Microcode", "MC"}, // the processor's microcode update (ucload)
    {"M-Other", "M"},
};

bool begins_with(const char* text, const char* start) {
    return strncmp(text, start, strlen(start)) == 0;
}

} // namespace

const char* part_description(const char* prefix) {
    for (const FlashPart& part : kFlashParts)
        if (begins_with(prefix, part.described))
            return part.description;
    for (const PartDescription& other : kOtherDescriptions)
        if (begins_with(prefix, other.described))
            return other.description;
    return "Other";
}

void show_header(const TableStyle& style) {
    print_border(style.top, style.piece);
    printf(style.row, "Description", "Part Number", "ROM", "Disk", "Upgrade?");
}

void show_part(const TableStyle& style, char* prefix) {
    normalize_part_prefix(prefix);
    print_border(style.separator, style.piece);
    printf(style.row, part_description(prefix), part_value(prefix, PartField::pn, "xxxxxxSW"),
           part_value(prefix, PartField::vn, "xx.xx.xx"), part_value(prefix, PartField::dvn, "N/A"),
           part_value(prefix, PartField::rcmd, "???"));
}

void show_bottom(const TableStyle& style) {
    print_border(style.bottom, style.piece);
}
