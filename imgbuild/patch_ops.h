// Changing bytes of the image buffer in place: the MOV and SUB statements.
#ifndef FWKIT_IMGBUILD_PATCH_OPS_H
#define FWKIT_IMGBUILD_PATCH_OPS_H

#include <stdint.h>

#include "imgbuild/tokens.h"

// The sum of the bytes of range, modulo 256.
uint8_t bsum(const brange* range);

// Subtracts operand from the byte at address (modulo 256).
void Sub1Byte(uint32_t address, uint8_t operand);

// Fills DestRange with operand stored in SourceSize (1, 2 or 4) bytes, lowest
// byte first; a tail shorter than SourceSize is left unchanged.
void MoveByte(int SourceSize, const brange* DestRange, uint32_t operand);

// Stores operand in SourceSize bytes from address on.
void MoveByte2(int SourceSize, uint32_t address, uint32_t operand);

#endif
