// SPDX-License-Identifier: MIT
// The image buffer of imgbuild: one block of zero-filled bytes, addressed by
// offsets from its start. The block may be larger than 64 KB, which real-mode
// code cannot reach through one plain pointer, so every access goes through
// these operations. The caller keeps every offset and count inside the block.
//
// The host binding is one flat block; the dos binding reaches the block by
// segment arithmetic.
#ifndef FWKIT_PLATFORM_IMAGE_BUFFER_H
#define FWKIT_PLATFORM_IMAGE_BUFFER_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

// Allocates the block of size bytes (at least 1), all zero. false when the
// memory is not available. Called once per run.
bool image_buffer_create(uint32_t size);

uint8_t image_buffer_get(uint32_t offset);
void image_buffer_put(uint32_t offset, uint8_t value);

// Stores the width (1, 2 or 4) low bytes of pattern, lowest byte first,
// count / width times from offset on. count is a multiple of width. false
// when the memory for the stores is not available (the host may have to
// find fresh pages for pages that a file lent the block).
bool image_buffer_fill(uint32_t offset, uint32_t count, uint32_t pattern, unsigned width);

// Replaces each of count bytes from offset on by map(byte, operand).
using ByteMap = uint8_t (*)(uint8_t byte, uint32_t operand);
void image_buffer_map(uint32_t offset, uint32_t count, ByteMap map, uint32_t operand);

// The sum of count bytes from offset on, modulo 256.
uint8_t image_buffer_sum(uint32_t offset, uint32_t count);

// Reads up to count bytes from file into the block at offset; returns the
// number of bytes read. The host moves them straight between the file and
// the block in as few system calls as the stream allows, or maps a large
// file's pages into the block; the dos binding moves them through a small
// bounce buffer.
size_t image_buffer_read(FILE* file, uint32_t offset, size_t count);

// Writes count bytes of the block from offset on to file; returns the number
// of bytes written.
size_t image_buffer_write(FILE* file, uint32_t offset, size_t count);

#endif
