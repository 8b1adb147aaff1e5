// SPDX-License-Identifier: MIT
// The parent environment block that the harness hands to the kit's
// environment module (platform/parent_env.h), and its contents as ENV lines.
#ifndef FWKIT_TESTS_BOCHS_HARNESS_PARENT_ENV_BLOCK_H
#define FWKIT_TESTS_BOCHS_HARNESS_PARENT_ENV_BLOCK_H

#include <stdint.h>

// The size of the block; the host side compares with a block of this size.
constexpr uint16_t kParentEnvSize = 256;

void print_parent_env();

#endif
