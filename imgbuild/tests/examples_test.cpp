// SPDX-License-Identifier: MIT
// Whole scripts: the example of the manual page against a model of what each
// of its lines does, and the example script of examples/imgbuild on the
// sample machine's parts.
#include <gtest/gtest.h>

#include <numeric>

#include "imgbuild/tests/imgbuild_case.h"

namespace imgbuild_test {
namespace {

// Checks complete scripts by comparing whole output images. The first test applies the effect of
// each script line to a string in script order and expects imgbuild to write the same bytes; the
// second runs the example script on real parts and checks regions of the result. Both use sum_of,
// the sum of a byte range modulo 256, to confirm that checksummed areas add up to zero.
uint8_t sum_of(const std::string& s, size_t from, size_t count) {
    // The mask counts a char above 7Fh as 128 to 255 even where char is signed. from + count must
    // not pass the end of the string.
    return static_cast<uint8_t>(std::accumulate(s.begin() + from, s.begin() + from + count, 0,
                                                [](int a, char c) { return a + (c & 0xFF); }));
}

TEST(ImgbuildExamples, ManualPageScript) {
    std::string main_bin(131072, '\0');
    // i * 13 alone repeats every 256 bytes; adding i >> 8 makes neighbouring 256-byte blocks
    // differ, so misplaced blocks show.
    for (size_t i = 0; i < main_bin.size(); ++i)
        main_bin[i] = static_cast<char>(i * 13 + (i >> 8));
    // Three pages, 256 bytes used in the last, a 32-byte header.
    std::string setup = bytes_of({0x4D, 0x5A, 0x00, 0x01, 3, 0, 0, 0, 2, 0});
    while (setup.size() < 1280)
        setup += static_cast<char>(setup.size() * 5);

    std::string image = main_bin;
    // F0000h lies 10000h into the image. The header gives 2 * 512 + 256 = 1280 bytes, less 32 of
    // header: 1248 loaded.
    image.replace(0x10000, 1248, setup.substr(32));
    image.replace(0x1FFF0, 16, std::string(16, '\xFF'));
    // The word AA55h is stored low byte first, 128 times over 256 bytes.
    for (size_t i = 0; i < 256; i += 2)
        image.replace(i, 2, "\x55\xAA");
    image.replace(0x1FFF8, 4, std::string(4, '\0'));
    // 55h + AAh = FFh. This has to follow the fill, which also writes this byte.
    image[2] = static_cast<char>(sum_of(image, 0, 2));
    // Has to be the last change: the sum includes this byte's old value, so taking the sum away
    // leaves a total of 0, and any later change would spoil it.
    image[0x1FFFF] = static_cast<char>(image[0x1FFFF] - sum_of(image, 0x10000, 0x10000));

    const std::string script = "; 128 KB image of the upper firmware area\n"
                               "BUFFER 0xE0000 128K\n"
                               "INPUT BIN \"MAIN.BIN\"\n"
                               "INPUT EXE \"SETUP.EXE\" 0xF000:0\n"
                               "MOV 0xF000:0xFFF0 16 BYTE 0xFF\n"
                               "MOV 0xE0000 - 0xE00FF WORD 0xAA55\n"
                               "MOV 0xF000:0xFFF8 DWORD 0\n"
                               "MOV 0xE0002 BYTESUM 0xE0000 2\n"
                               "SUB 0xF000:0xFFFF BYTESUM 0xF0000 64K\n"
                               "OUTPUT \"IMAGE.BIN\"\n"
                               "OUTPUT \"UPPER.BIN\" 0xF0000 - 0xFFFFF\n";
    check({.name = "manual page example",
           .script = script,
           .given = {{"MAIN.BIN", main_bin}, {"SETUP.EXE", setup}},
           .files = {{"IMAGE.BIN", image}, {"UPPER.BIN", image.substr(0x10000)}}});
    EXPECT_EQ(sum_of(image, 0x10000, 0x10000), 0);
}

TEST(ImgbuildExamples, SampleMachineParts) {
    std::string script =
        blackbox::read_file(blackbox::source_path("examples/imgbuild/upper-image.scr"));
    // The script names the parts relative to examples/imgbuild.
    for (size_t at; (at = script.find("../")) != std::string::npos;)
        script.erase(at, 3);
    const std::string video = blackbox::read_file(blackbox::source_path("examples/disk/video.bin"));
    const std::string rom = blackbox::read_file(blackbox::source_path("examples/machine/rom.bin"));
    ASSERT_EQ(video.size(), 4096u);
    ASSERT_EQ(rom.size(), 65536u);
    blackbox::Run job;
    job.program = "imgbuild";
    job.stdin_data = script;
    job.files = {{"disk/video.bin", video}, {"machine/rom.bin", rom}};
    blackbox::Result r = blackbox::run(job);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string upper = r.file("upper.bin");
    // An assertion, because substr and sum_of below rely on this size.
    ASSERT_EQ(upper.size(), 131072u);
    EXPECT_EQ(upper.substr(0, 3), "\x55\xAA\x08");
    // Byte 4095 is left out: it may differ from the part, since it brings the sum of the 4096
    // bytes to zero. The last byte of the ROM is treated the same way below.
    EXPECT_EQ(upper.substr(3, 4092), video.substr(3, 4092));
    EXPECT_EQ(sum_of(upper, 0, 4096), 0);
    EXPECT_EQ(upper.substr(4096, 0x10000 - 4096), std::string(0x10000 - 4096, '\xFF'));
    EXPECT_EQ(upper.substr(0x10000, 0xFFFF), rom.substr(0, 0xFFFF));
    EXPECT_EQ(sum_of(upper, 0x10000, 0x10000), 0);
    EXPECT_EQ(r.file("optrom.bin"), upper.substr(0, 4096));
}

} // namespace
} // namespace imgbuild_test
