#include "lvlshow/report.h"

#include <stdio.h>

#include "env/part_names.h"
#include "platform/own_env.h"

// Code page 437: every column's piece is 15 C4h bytes, cut to 10 for the
// narrow columns, so that each line is 76 characters wide.
const TABLESTYLE kCp437Table = {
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
#define H "\xE2\x94\x80" // horizontal line
#define V "\xE2\x94\x82" // vertical line
#define H5 H H H H H
const TABLESTYLE kUnicodeTable = {
    "\xE2\x94\x8C" H "%-45s" H "\xE2\x94\xAC" H "%-45.45s" H "\xE2\x94\xAC" H "%-30.30s" H
    "\xE2\x94\xAC" H "%-30.30s" H "\xE2\x94\xAC" H "%-30.30s" H "\xE2\x94\x90\n",
    V " %-15s " V " %-15.15s " V " %-10.10s " V " %-10.10s " V " %-10.10s " V "\n",
    "\xE2\x94\x9C" H "%45s" H "\xE2\x94\xBC" H "%45.45s" H "\xE2\x94\xBC" H "%30.30s" H
    "\xE2\x94\xBC" H "%30.30s" H "\xE2\x94\xBC" H "%30.30s" H "\xE2\x94\xA4\n",
    "\xE2\x94\x94" H "%-45s" H "\xE2\x94\xB4" H "%-45.45s" H "\xE2\x94\xB4" H "%-30.30s" H
    "\xE2\x94\xB4" H "%-30.30s" H "\xE2\x94\xB4" H "%-30.30s" H "\xE2\x94\x98\n",
    H5 H5 H5,
};
#undef H5
#undef V
#undef H

namespace {

void PrintBorder(const char* pszFormat, const char* pszPiece) {
    printf(pszFormat, pszPiece, pszPiece, pszPiece, pszPiece, pszPiece);
}

// The value of a part's variable in the own environment, or the placeholder.
const char* PartValue(const char* pszPrefix, PartField field, const char* pszAbsent) {
    const char* pszValue = own_env_value(part_variable(pszPrefix, field).name);
    return pszValue != nullptr ? pszValue : pszAbsent;
}

} // namespace

const char* PartDescription(const char* pszPrefix) {
    switch (pszPrefix[0]) {
    case 'B':
        return "Bootblock";
    case 'M':
        return pszPrefix[1] == 'B' ? "Main Bios" : pszPrefix[1] == 'C' ? "Microcode" : "M-Other";
    case 'V':
        return "Video Bios";
    default:
        return "Other";
    }
}

void ShowHeader(const TABLESTYLE& style) {
    PrintBorder(style.pszTop, style.pszPiece);
    printf(style.pszRow, "Description", "Part Number", "ROM", "Disk", "Upgrade?");
}

void ShowPart(const TABLESTYLE& style, char* pszPrefix) {
    normalize_part_prefix(pszPrefix);
    PrintBorder(style.pszSeparator, style.pszPiece);
    printf(
        style.pszRow, PartDescription(pszPrefix), PartValue(pszPrefix, PartField::pn, "xxxxxxSW"),
        PartValue(pszPrefix, PartField::vn, "xx.xx.xx"),
        PartValue(pszPrefix, PartField::dvn, "N/A"), PartValue(pszPrefix, PartField::rcmd, "???"));
}

void ShowBottom(const TABLESTYLE& style) {
    PrintBorder(style.pszBottom, style.pszPiece);
}
