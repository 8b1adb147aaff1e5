// DOS binding of platform/image_file.h: the C library's open, silent.
#include "platform/image_file.h"

FILE* image_file_open(const char* path) {
    return fopen(path, "rb");
}
