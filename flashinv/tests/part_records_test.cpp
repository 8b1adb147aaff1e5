// SPDX-License-Identifier: MIT
// The sample machine's flash and the Bochs ROM images hold a record for
// every row of the part table, and flashinv's man page lists the rows: a new
// row fails here until its value is in examples/machine/flash.txt and
// tests/bochs/images/ and its line in flashinv.1.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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

// flashinv(1) lists the rows, in table order, as "Name Signature From To
// Value Bytes" lines separated by tabs.
TEST(PartRecords, ManPageListsEveryRowInTableOrder) {
    const std::string page = blackbox::read_file(blackbox::source_path("flashinv/flashinv.1"));
    const std::string heading = "Name\tSignature\tFrom\tTo\tValue\tBytes\n";
    const size_t start = page.find(heading);
    ASSERT_NE(start, std::string::npos) << "flashinv.1 has no part table";
    const size_t end = page.find(".TE\n", start);
    std::string expected;
    for (const FlashPart& part : kFlashParts) {
        char line[128];
        char to[16] = "(only)";
        if (part.block_end != 0)
            std::snprintf(to, sizeof to, "%08Xh", part.block_end);
        std::snprintf(line, sizeof line, "%s\t%s\t%08Xh\t%s\t+%u\t%u\n",
                      flash_parts::variable(part).c_str(), part.signature, part.block_start, to,
                      part.data_offset, part.data_length);
        expected += line;
    }
    EXPECT_EQ(page.substr(start + heading.size(), end - start - heading.size()), expected);
}

} // namespace
