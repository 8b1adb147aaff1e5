// Moving data between files and the image buffer: the INPUT and OUTPUT
// statements.
#ifndef FWKIT_IMGBUILD_FILE_OPS_H
#define FWKIT_IMGBUILD_FILE_OPS_H

#include <stdint.h>

#include "imgbuild/tokens.h"

// The first 10 bytes of an EXE file (all fields little-endian).
struct HDRTYPE {
    uint16_t Signature;    // 0x5A4D, the bytes "MZ"
    uint16_t LastPageSize; // bytes used in the last 512-byte page; 0 = a full page
    uint16_t NumPages;     // 512-byte pages, the last one counted even when partly used
    uint16_t ReloCount;    // relocation items; must be 0
    uint16_t HeaderSize;   // header size in 16-byte paragraphs
};

// Loads fname into the buffer so that its first byte lands at address: the
// whole file for TOK_BIN, the load module for TOK_EXE. Returns only on success.
void GetFile(int ftype, const char* fname, int32_t address);

// Writes range (null: the whole buffer) to fname. Returns only on success.
void PutFile(const char* fname, const brange* range);

#endif
