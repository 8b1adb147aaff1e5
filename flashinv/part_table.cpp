// SPDX-License-Identifier: MIT
#include "flashinv/part_table.h"

#include <string.h>

// Every value is shorter than its 30-byte buffer, so the zero bytes behind
// the copy end its text.
PartTableRow part_table[kPartTableRows] = {
    {0xFFFFC000u, 0, "#Kel-Tom#", 9, {0}, 101, 11, "MBPN"},
    {0xFFFC0000u, 0xFFFF7FFFu, "#Vortela BIOS#", 14, {0}, 28, 9, "MBVN"},
    {0xFFFFC000u, 0, "#Kel-Tom#", 9, {0}, 112, 11, "VBPN"},
    {0xFFFC0000u, 0xFFFF7FFFu, "#Vortela_Video#", 15, {0}, 31, 8, "VBVN"},
    {0xFFFFC000u, 0, "#Kel-Tom#", 9, {0}, 123, 11, "BBPN"},
    {0xFFFFC000u, 0, "#Kel-Tom#", 9, {0}, 13, 8, "BBVN"},
    {0xFFFFA000u, 0xFFFFBFFFu, "#Kel-Tom#", 9, {0}, 549, 8, "RSPN"},
    {0xFFFFC000u, 0, "#Kel-Tom#", 9, {0}, 87, 1, "MBFF"},
};

void form_factor_text(char* data) {
    const char* text;
    switch (static_cast<unsigned char>(data[0])) {
    case 0:
        text = "LPX";
        break;
    case 1:
        text = "NLX";
        break;
    default:
        text = "UNKNOWN";
        break;
    }
    // Without its terminator: the zero bytes behind the single code byte end it.
    memcpy(data, text, strlen(text));
}
