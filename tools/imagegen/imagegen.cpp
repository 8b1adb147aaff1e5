// SPDX-License-Identifier: MIT
// imagegen: builds a binary image from its description (see
// image_description.h), or checks that a file still matches it.
//   imagegen DESCRIPTION OUTPUT
//   imagegen --check DESCRIPTION FILE
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/imagegen/image_description.h"

namespace {

// Builds the image in memory, then writes it out or compares it whole with an existing file. Both
// inputs are read in binary mode, so no line ending is translated before parsing or comparison.
// Exit code 1 is kept for a failed check, 2 covers usage, description and output errors, and 0
// means success.
bool read(const char* path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    *bytes = s.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // argc is tested before argv[1] is touched. With only two arguments the first is taken as the
    // description's path, even if it reads --check.
    bool check = argc == 4 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 3 && !check) {
        std::fprintf(stderr, "usage: imagegen DESCRIPTION OUTPUT\n"
                             "       imagegen --check DESCRIPTION FILE\n");
        return 2;
    }
    const char* description_path = argv[check ? 2 : 1];
    const char* file_path = argv[check ? 3 : 2];
    std::string description, image, error;
    if (!read(description_path, &description)) {
        std::fprintf(stderr, "imagegen: cannot read %s\n", description_path);
        return 2;
    }
    if (!build_image(description, &image, &error)) {
        std::fprintf(stderr, "imagegen: %s: %s\n", description_path, error.c_str());
        return 2;
    }
    if (check) {
        std::string existing;
        // A file that cannot be read counts as a mismatch.
        if (!read(file_path, &existing) || existing != image) {
            std::fprintf(stderr,
                         "imagegen: %s does not match %s; rebuild it with the "
                         "examples-images target\n",
                         file_path, description_path);
            return 1;
        }
        return 0;
    }
    // Truncation waits until the image is built, so a faulty description leaves an earlier output
    // file untouched.
    std::ofstream out(file_path, std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    if (!out) {
        std::fprintf(stderr, "imagegen: cannot write %s\n", file_path);
        return 2;
    }
    return 0;
}
