// SPDX-License-Identifier: MIT
// The program's own environment: the copy of the variables that it received
// when it was started (on DOS the block named at offset 2Ch of its own PSP,
// on the host the process environment).
#ifndef FWKIT_PLATFORM_OWN_ENV_H
#define FWKIT_PLATFORM_OWN_ENV_H

// The value of the variable whose name is exactly `name` (case-sensitive,
// followed by '='), or nullptr when there is none.
const char* own_env_value(const char* name);

#endif
