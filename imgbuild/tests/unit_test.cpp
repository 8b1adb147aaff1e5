// SPDX-License-Identifier: MIT
// Unit tests: the host image buffer's fast fill and sum against plain loops
// (lane overflow, unaligned starts and tails), and the temporary names beside
// an output file (the new file's, and on DOS the old file's).
#include <gtest/gtest.h>

#include <vector>

#include "platform/file_replace_steps.h"
#include "platform/image_buffer.h"

namespace {

TEST(ImgbuildHostImageBuffer, FillAndSumMatchPlainLoops) {
    const uint32_t size = 20000;
    ASSERT_TRUE(image_buffer_create(size));
    std::vector<uint8_t> model(size, 0);
    struct Fill {
        uint32_t offset, count, pattern;
        unsigned width;
    };
    const Fill fills[] = {
        {0, size, 0xFF, 1},          // all 0xFF: the widest lane sums
        {3, 9000, 0xA1B2, 2},        // unaligned, more than one block
        {9001, 4100, 0xDEADBEEF, 4}, // crosses the 4096 block with a tail
        {19999, 1, 0x7F, 1},
        // Short stores and counts around the 16-byte unit and the 4 KB piece
        // that a fill is copied in.
        {5, 2, 0xBEEF, 2},
        {11, 4, 0x01020304, 4},
        {101, 16, 0x1122, 2},
        {203, 18, 0x3344, 2},
        {307, 20, 0x55667788, 4},
        {1001, 4096, 0x99AA, 2},
        {6001, 4096 + 16 + 4, 0xCCDDEEFF, 4},
        {11001, 2 * 4096 + 6, 0x1357, 2},
    };
    for (const Fill& f : fills) {
        image_buffer_fill(f.offset, f.count, f.pattern, f.width);
        for (uint32_t i = 0; i < f.count; ++i)
            model[f.offset + i] = static_cast<uint8_t>(f.pattern >> (8 * (i % f.width)));
        for (uint32_t i = 0; i < size; ++i)
            ASSERT_EQ(image_buffer_get(i), model[i])
                << "at " << i << " after the fill at " << f.offset;
        for (uint32_t start : {0u, 1u, 7u, 1023u, 5000u}) {
            for (uint32_t count : {0u, 1u, 1023u, 1024u, 8191u, size - 5000}) {
                uint8_t expected = 0;
                for (uint32_t i = 0; i < count; ++i)
                    expected = static_cast<uint8_t>(expected + model[start + i]);
                ASSERT_EQ(image_buffer_sum(start, count), expected) << start << "+" << count;
            }
        }
    }
}

TEST(ImgbuildOutputFile, TempNameBeside) {
    struct NameCase {
        const char* name;
        int k;
        const char* temp; // nullptr: does not fit, or is the name itself
        size_t size;
        const char* stem = kNewFileStem;
    };
    const NameCase cases[] = {
        {"IMAGE.BIN", 0, "IMGBUILD.$$$", 64},
        {"IMAGE.BIN", 1, "IMGBUILD.$$1", 64},
        {"IMAGE.BIN", 9, "IMGBUILD.$$9", 64},
        {"out/sub/image.bin", 0, "out/sub/IMGBUILD.$$$", 64},
        {"A:\\FW\\IMAGE.BIN", 0, "A:\\FW\\IMGBUILD.$$$", 64},
        {"A:IMAGE.BIN", 0, "A:IMGBUILD.$$$", 64},
        {"dir/imgbuild.$$$", 0, nullptr, 64},
        {"dir/imgbuild.$$$", 1, "dir/IMGBUILD.$$1", 64},
        {"dir/image.bin", 0, "dir/IMGBUILD.$$$", 17},
        {"dir/image.bin", 0, nullptr, 16},
        {"A:\\FW\\IMAGE.BIN", 3, "A:\\FW\\FWKOLD.$$3", 64, kOldFileStem},
        {"dir/fwkold.$$$", 0, nullptr, 64, kOldFileStem},
    };
    for (const NameCase& c : cases) {
        char out[64];
        bool usable = temp_name_beside(c.name, c.stem, c.k, out, c.size);
        EXPECT_EQ(usable, c.temp != nullptr) << c.name << " " << c.k;
        if (usable && c.temp) {
            EXPECT_STREQ(out, c.temp) << c.name << " " << c.k;
        }
    }
}

} // namespace
