// SPDX-License-Identifier: MIT
// platform/image_buffer.h over a checked model: every access must lie inside
// the block and follow the header's rules (one create per run, widths 1, 2
// and 4, counts of whole units; a file transfer moves any range of the block
// in one call); anything else is a finding. Blocks above kModelLimit are refused as memory
// that is not available.
#ifndef FWKIT_FUZZ_IMGBUILD_IMAGE_BUFFER_MODEL_H
#define FWKIT_FUZZ_IMGBUILD_IMAGE_BUFFER_MODEL_H

#include <cstdint>
#include <vector>

constexpr uint32_t kModelLimit = 256 * 1024;

void image_buffer_model_reset();
const std::vector<uint8_t>& image_buffer_model_bytes();

#endif
