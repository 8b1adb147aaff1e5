// Unit tests: the host image buffer's fast fill and sum against plain loops
// (lane overflow, unaligned starts and tails), and the temporary name beside
// an output file.
#include <gtest/gtest.h>

#include <vector>

#include "imgbuild/output_file.h"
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
    };
    for (const Fill& f : fills) {
        image_buffer_fill(f.offset, f.count, f.pattern, f.width);
        for (uint32_t i = 0; i < f.count; ++i)
            model[f.offset + i] = static_cast<uint8_t>(f.pattern >> (8 * (i % f.width)));
        for (uint32_t i = 0; i < size; i += 997)
            ASSERT_EQ(image_buffer_get(i), model[i]) << "at " << i;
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
        const char* temp; // nullptr: does not fit
        size_t size;
    };
    const NameCase cases[] = {
        {"IMAGE.BIN", "IMGBUILD.$$$", 64},
        {"out/sub/image.bin", "out/sub/IMGBUILD.$$$", 64},
        {"A:\\FW\\IMAGE.BIN", "A:\\FW\\IMGBUILD.$$$", 64},
        {"A:IMAGE.BIN", "A:IMGBUILD.$$$", 64},
        {"dir/imgbuild.$$$", "dir/IMGBUILD.$$1", 64},
        {"dir/image.bin", "dir/IMGBUILD.$$$", 17},
        {"dir/image.bin", nullptr, 16},
    };
    for (const NameCase& c : cases) {
        char out[64];
        bool fits = TempNameBeside(c.name, out, c.size);
        EXPECT_EQ(fits, c.temp != nullptr) << c.name;
        if (fits && c.temp) {
            EXPECT_STREQ(out, c.temp) << c.name;
        }
    }
}

} // namespace
