// SPDX-License-Identifier: MIT
// getenv of the DOS C library: the program's own environment, the block at
// the segment in word 2Ch of its PSP, copied into the heap on the first call.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "platform/parent_env_locate.h"
#include "platform/dos/dos.h"
#include "platform/dos/far.h"

namespace {

const uint16_t kEnvMax = 0x8000; // the largest block DOS makes

char* env_copy; // the own environment, NAME=value strings closed by an empty one

void fetch_environment() {
    uint16_t env = far_read16(__dos_psp, kPspEnvironmentSegment);
    uint16_t len = 0;
    if (env) {
        while (len + 1 < kEnvMax && (far_read8(env, len) || far_read8(env, len + 1)))
            ++len;
        len += 2;
    }
    env_copy = static_cast<char*>(malloc(len + 2));
    if (!env_copy)
        return;
    memset(env_copy, 0, len + 2);
    if (env)
        far_copy_in(env_copy, far_linear(env, 0), len);
}

} // namespace

char* getenv(const char* name) {
    if (!env_copy)
        fetch_environment();
    if (!env_copy)
        return nullptr;
    size_t n = strlen(name);
    for (char* e = env_copy; *e; e += strlen(e) + 1)
        if (strncmp(e, name, n) == 0 && e[n] == '=')
            return e + n + 1;
    return nullptr;
}
