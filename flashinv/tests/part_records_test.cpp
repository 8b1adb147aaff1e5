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

// imagegen's value line puts a part's bytes at its row's offset from the
// record, and refuses what the row cannot hold.
TEST(PartRecords, ImageValueLinesTakeTheRowsOffsetAndLength) {
    const FlashPart& part = kFlashParts[0];
    const std::string name = flash_parts::variable(part);
    const std::string head = "image 1000 end FFF\n";
    const std::string record = "record 100\n";
    std::string image, error;
    ASSERT_TRUE(build_image(head + record + "value " + name + " \"ab\" 00", &image, &error))
        << error;
    EXPECT_EQ(image.substr(0x100 + part.data_offset, 3), std::string("ab\0", 3));

    const struct {
        std::string description;
        std::string error;
    } refused[] = {
        {head + record + "value " + name + " \"" + std::string(part.data_length + 1u, 'x') + "\"",
         "line 3: " + name + "'s value is " + std::to_string(part.data_length) + " bytes long"},
        {head + record + "value XXPN \"a\"",
         "line 3: expected: value VARIABLE item... (a variable of the part table)"},
        {head + "value " + name + " \"a\"", "line 2: a value line needs a record line before it"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(build_image(c.description, &image, &error)) << c.description;
        EXPECT_EQ(error, c.error);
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
