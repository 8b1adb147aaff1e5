// SPDX-License-Identifier: MIT
// Host-only operations on the environment block file (FWKIT_ENVBLK), beside
// the platform interface of platform/parent_env.h.
#ifndef FWKIT_PLATFORM_HOST_PARENT_ENV_FILE_H
#define FWKIT_PLATFORM_HOST_PARENT_ENV_FILE_H

#include <stdint.h>

// The largest block a DOS command interpreter hands out; the block file holds
// 1 to kMaxEnvBlockBytes bytes.
constexpr uint16_t kMaxEnvBlockBytes = 32768;

// Makes the block file hold size zero bytes: a missing file is made (mode
// 0600 less the umask: the owner's alone) by the same replacement as a
// write-back, so that a failure leaves no file; an existing one (or a link's
// target) is replaced in one step under the block's lock, as a write-back
// is. False, after one line on standard error naming the cause, when that
// cannot be done.
bool parent_env_create(uint16_t size);

#endif
