// SPDX-License-Identifier: MIT
// DOS binding of platform/file_cause.h: DOS refuses to open a directory by
// itself, and the causes are left unsaid, as the DOS programs always have.
#include "platform/file_cause.h"

void file_cause(const char*, FileAction, const char*) {}

void file_stream_cause(const char*, FILE*, const char*) {}

FILE* file_open_input(const char* name) {
    return fopen(name, "rb");
}
