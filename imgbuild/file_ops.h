// SPDX-License-Identifier: MIT
// Moving data between files and the image buffer: the INPUT and OUTPUT
// statements.
#ifndef FWKIT_IMGBUILD_FILE_OPS_H
#define FWKIT_IMGBUILD_FILE_OPS_H

#include <stdint.h>

#include "imgbuild/run_state.h"
#include "imgbuild/tokens.h"

// The first 10 bytes of an EXE file (all fields little-endian).
struct ExeHeader {
    uint16_t signature;         // 0x5A4D, the bytes "MZ"
    uint16_t last_page_size;    // bytes used in the last 512-byte page; 0 = a full page
    uint16_t page_count;        // 512-byte pages, the last one counted even when partly used
    uint16_t relocation_count;  // relocation items; must be 0
    uint16_t header_paragraphs; // header size in 16-byte paragraphs
};

// Loads name into the buffer so that its first byte lands at address: the
// whole file for kTokenBin, the load module for kTokenExe. Returns only on
// success.
void load_file(RunState& run, int file_type, const char* name, int32_t address);

// Writes range (null: the whole buffer) to name. Returns only on success.
void save_range(RunState& run, const char* name, const AddressRange* range);

#endif
