// DOS binding of platform/file_cause.h: DOS refuses to open a directory by
// itself, and the causes are left unsaid, as the DOS programs always have.
#include "platform/file_cause.h"

FILE* file_open_input(const char* name) {
    return fopen(name, "rb");
}

void file_cause(const char*, FileAction) {}
