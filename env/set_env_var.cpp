// SPDX-License-Identifier: MIT
// Replacing a variable: the entry leaves its old place and becomes the last.
// Only filever and fwkit-envblk link this; flashinv deletes and appends itself.
#include "env/env.h"

EnvStatus set_env_var(EnvBlock* block, const char* name, const char* value) {
    delete_env_var(block, name);
    return add_env_var(block, name, value);
}
