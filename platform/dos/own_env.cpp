// SPDX-License-Identifier: MIT
// DOS binding of platform/own_env.h: the environment block named at offset
// 2Ch of the program's PSP, as the C library's getenv reads it.
#include "platform/own_env.h"

#include <stdlib.h>

const char* own_env_value(const char* name) {
    return getenv(name);
}
