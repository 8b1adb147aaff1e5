// SPDX-License-Identifier: MIT
// The program's own environment on the host: the process environment, with
// the exact, case-sensitive name match of the DOS block.
#include "platform/own_env.h"

#include <cstring>

extern char** environ;

const char* own_env_value(const char* name) {
    const size_t len = std::strlen(name);
    for (char** e = environ; e != nullptr && *e != nullptr; e++)
        if (std::strncmp(*e, name, len) == 0 && (*e)[len] == '=')
            return *e + len + 1;
    return nullptr;
}
