// SPDX-License-Identifier: MIT
#include "platform/file_replace_steps.h"

#include <ctype.h>
#include <string.h>

// Each separator moves the result just behind itself: "C:\A\B.BIN" gives 5, a bare name 0.
size_t directory_length(const char* path) {
    size_t dir = 0;
    for (size_t i = 0; path[i]; ++i)
        if (path[i] == '/' || path[i] == '\\' || path[i] == ':')
            dir = i + 1;
    return dir;
}

namespace {
bool same_ignoring_case(const char* a, const char* b) {
    for (; tolower(static_cast<unsigned char>(*a)) == tolower(static_cast<unsigned char>(*b));
         ++a, ++b)
        if (*a == '\0')
            return true;
    return false;
}
} // namespace

bool temp_name_beside(const char* path, const char* stem, int k, char* out, size_t size) {
    const size_t dir = directory_length(path);
    const size_t stem_length = strlen(stem);
    const size_t length = dir + stem_length + 4; // ".$$$"
    // The extra byte is the NUL: "A\X.BIN" with IMGBUILD has length 2 + 8 + 4 = 14 and needs size
    // 15.
    if (length + 1 > size)
        return false;
    memcpy(out, path, dir);
    char* name = out + dir;
    memcpy(name, stem, stem_length);
    memcpy(name + stem_length, ".$$$", 5);
    // k replaces the last '$' as one digit, so it must stay below 10.
    if (k > 0)
        out[length - 1] = static_cast<char>('0' + k);
    return !same_ignoring_case(path + dir, name);
}
