// SPDX-License-Identifier: MIT
// The flash part table: one row a value that flashinv reads out of flash.
// flashinv, lvlshow (its descriptions), the tests and the examples all take
// the parts from here; a new part is a new row.
#ifndef FWKIT_FLASHINV_PART_TABLE_H
#define FWKIT_FLASHINV_PART_TABLE_H

#include <stddef.h>
#include <stdint.h>

#include "env/part_names.h"
#include "platform/boot_block.h"

// How flashinv turns the bytes read into the variable's value.
enum class PartValueKind : uint8_t {
    text,        // blanks stripped; with /D the dots become dashes
    form_factor, // after that, a code byte replaced by its text (form_factor_text)
};

struct FlashPart {
    const char* prefix; // the part's prefix: the variable is prefix + field's suffix
    PartField field;
    const char* signature; // the record's signature, without its terminator
    uint32_t block_start;  // first address at which the signature may begin
    uint32_t block_end;    // last such address; 0: exactly at block_start
    uint32_t data_offset;  // from the signature's first byte to the value
    uint16_t data_length;  // at most kPartValueMax
    PartValueKind kind;
    // lvlshow's description for every prefix that begins with `described`.
    const char* description;
    const char* described;
};

// The longest value a row may read: its buffer holds one more byte, zero.
constexpr uint16_t kPartValueMax = 29;

// In the order flashinv reads them and writes their variables.
inline constexpr FlashPart kFlashParts[] = {
    {"MB", PartField::pn, kBootBlockSignature, 0xFFFFC000u, 0, 101, 11, PartValueKind::text,
     "Main Bios", "MB"},
    {"MB", PartField::vn, "#Vortela BIOS#", 0xFFFC0000u, 0xFFFF7FFFu, 28, 9, PartValueKind::text,
     "Main Bios", "MB"},
    {"VB", PartField::pn, kBootBlockSignature, 0xFFFFC000u, 0, 112, 11, PartValueKind::text,
     "Video Bios", "V"},
    {"VB", PartField::vn, "#Vortela_Video#", 0xFFFC0000u, 0xFFFF7FFFu, 31, 8, PartValueKind::text,
     "Video Bios", "V"},
    {"BB", PartField::pn, kBootBlockSignature, 0xFFFFC000u, 0, 123, 11, PartValueKind::text,
     "Bootblock", "B"},
    {"BB", PartField::vn, kBootBlockSignature, 0xFFFFC000u, 0, 13, 8, PartValueKind::text,
     "Bootblock", "B"},
    {"RS", PartField::pn, kBootBlockSignature, 0xFFFFA000u, 0xFFFFBFFFu, 549, 8,
     PartValueKind::text, "Other", "RS"},
    {"MB", PartField::ff, kBootBlockSignature, 0xFFFFC000u, 0, 87, 1, PartValueKind::form_factor,
     "Main Bios", "MB"},
};

constexpr size_t kFlashPartCount = sizeof kFlashParts / sizeof kFlashParts[0];

// Replaces the form factor code in the first byte of `data` (the value of a
// form_factor row, zero behind it) by its text: 0 "LPX", 1 "NLX", else
// "UNKNOWN".
void form_factor_text(char* data);

#endif
