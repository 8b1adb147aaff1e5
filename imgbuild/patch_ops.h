// SPDX-License-Identifier: MIT
// Changing bytes of the image buffer in place: the MOV and SUB statements.
#ifndef FWKIT_IMGBUILD_PATCH_OPS_H
#define FWKIT_IMGBUILD_PATCH_OPS_H

#include <stdint.h>

#include "imgbuild/run_state.h"
#include "imgbuild/tokens.h"

// The sum of the bytes of range, modulo 256.
uint8_t byte_sum(RunState& run, const AddressRange* range);

// Subtracts operand from the byte at address (modulo 256).
void subtract_from_byte(const RunState& run, uint32_t address, uint8_t operand);

// Fills range with operand stored in width (1, 2 or 4) bytes, lowest byte
// first; a tail shorter than width is left unchanged.
void fill_range(RunState& run, int width, const AddressRange* range, uint32_t operand);

// Stores operand in width bytes from address on.
void store_at(RunState& run, int width, uint32_t address, uint32_t operand);

#endif
