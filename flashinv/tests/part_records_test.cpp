// SPDX-License-Identifier: MIT
// The sample machine's flash and the Bochs ROM images hold a record for
// every row of the part table: a new row fails here until its value is in
// examples/machine/flash.txt and tests/bochs/images/.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/blackbox/flash_parts.h"
#include "tests/blackbox/runner.h"
#include "tools/imagegen/image_description.h"

namespace {

struct Image {
    std::string bytes;
    uint64_t base;
};

// The image described in `path` (below the source tree), placed at its
// addresses.
Image image_of(const std::string& path) {
    const std::string description = blackbox::read_file(blackbox::source_path(path));
    Image image;
    std::string error;
    EXPECT_TRUE(build_image(description, &image.bytes, &error)) << path << ": " << error;
    // The first directive: "image SIZE end ADDRESS ...".
    std::istringstream words(description.substr(description.find("\nimage ") + 1));
    std::string directive, size, end_word, end;
    words >> directive >> size >> end_word >> end;
    image.base = std::stoull(end, nullptr, 16) + 1 - image.bytes.size();
    return image;
}

flash_parts::ByteAt memory_of(const std::vector<Image>& images) {
    return [images](uint32_t address) {
        for (const Image& image : images)
            if (address >= image.base && address - image.base < image.bytes.size())
                return static_cast<int>(
                    static_cast<unsigned char>(image.bytes[address - image.base]));
        return -1;
    };
}

// Erased flash reads FFh and the Bochs zero area 00h: a value of those bytes
// alone is a record that was never written.
bool written(const std::string& value) {
    return value.find_first_not_of(std::string("\xFF\0", 2)) != std::string::npos;
}

TEST(PartRecords, EveryRowHasItsValueInTheSampleFlashAndTheBochsImages) {
    const struct {
        const char* name;
        std::vector<const char*> descriptions;
    } machines[] = {
        {"sample machine", {"examples/machine/flash.txt"}},
        {"Bochs", {"tests/bochs/images/main_and_video.txt", "tests/bochs/images/boot_block.txt"}},
    };
    for (const auto& machine : machines) {
        std::vector<Image> images;
        for (const char* path : machine.descriptions)
            images.push_back(image_of(path));
        const flash_parts::ByteAt memory = memory_of(images);
        for (const FlashPart& part : kFlashParts) {
            std::string value;
            EXPECT_TRUE(flash_parts::find_value(memory, part, &value) && written(value))
                << machine.name << ": no value for " << flash_parts::variable(part);
        }
    }
}

} // namespace
