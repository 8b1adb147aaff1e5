// SPDX-License-Identifier: MIT
// Every statement form and the command line, as scripts with their results.
#include <gtest/gtest.h>

#include "imgbuild/tests/imgbuild_case.h"
#include "tests/cases/usage_texts.h"

namespace imgbuild_test {
namespace {

// Runs small scripts through imgbuild and compares the resulting files, messages and exit codes
// with values worked out by hand. Each table entry is handed to check, which performs one run for
// it. Fields that an entry leaves out still count: they demand exit code 0, empty output streams
// and no files beyond the given ones. Entries with -v also pin the banner and the report of each
// statement, while the others require a silent standard output and show their effect through the
// file that OUTPUT writes.
const std::vector<std::string> kV = {"-v"};
// The length is passed explicitly because a C string literal would end at its first NUL.
std::string zeros(size_t n) {
    return std::string(n, '\0');
}

// Ranges written with a dash include their last address, while a second number without a dash is a
// count: 0xE0000 128K and 0xE000:0 - 0xF000:0xFFFF both give 0xE0000 to 0xFFFFF, since a segment
// is multiplied by 16 before the offset is added. A script that uses INPUT or OUTPUT without a
// BUFFER statement gets that same window, filled with zeros.
TEST(ImgbuildStatements, FormsAndTheirBytes) {
    // Four distinct nonzero bytes make a shifted or shortened load visible against the zeroed
    // window. Loaded at 0xF000:2, which is 0xF0002, they leave 2 zeros before and 10 after in a
    // 16-byte window. In the default window, writing 5 bytes adds one zero after them.
    const std::string one_to_four = bytes_of({1, 2, 3, 4});
    // Values are stored low byte first, and only whole units are filled: 0xF0008 - 0xF000C holds 5
    // bytes, so 0xBEEF goes in twice and the fifth byte stays 0. A one-byte range has no room for
    // a word, so even 0x10000 passes without an error. Byte sums keep their low eight bits: 0x80 +
    // 0x81 + 2 + 3 = 0x106 stores 6 in all four places, and the next sum over two of them is 12.
    // For SUB, 1 + 2 + 3 + 0 = 6 turns the 0 into 0xFA; the sum is then 0x100, so the repeat
    // subtracts 0.
    const Case cases[] = {
        {.name = "empty script: no buffer, no file", .script = ""},
        {.name = "comments and empty lines only",
         .script = "; a comment\n\n   \t; another\n",
         .out = kBanner,
         .args = kV},
        {.name = "one-byte window",
         .script = "BUFFER 0xF0000 - 0xF0000\nOUTPUT \"o\"\n",
         .out = kBanner + alloc_lines(1, 0xF0000, 0xF0000) +
                "Writing file o, 1 bytes\nfrom buffer address 0xf0000 to 0xf0000\n",
         .args = kV,
         .files = {{"o", zeros(1)}}},
        {.name = "count notation and segment:offset choose the same window",
         .script = "BUFFER 0xE000:0 - 0xF000:0xFFFF\n",
         .out = kBanner + default_alloc(),
         .args = kV},
        {.name = "window by count",
         .script = "BUFFER 0xE0000 128K\n",
         .out = kBanner + default_alloc(),
         .args = kV},
        {.name = "INPUT creates the default window and loads at its first address",
         .script = "INPUT BIN \"m.bin\"\nOUTPUT \"o\" 0xE0000 5\n",
         .out = kBanner + default_alloc() +
                "Reading file m.bin, 4 bytes.\nStarting at buffer address 0xe0000\n"
                "Writing file o, 5 bytes\nfrom buffer address 0xe0000 to 0xe0004\n",
         .args = kV,
         .given = {{"m.bin", one_to_four}},
         .files = {{"o", one_to_four + zeros(1)}}},
        {.name = "INPUT at segment:offset",
         .script = "BUFFER 0xF0000 16\nINPUT BIN \"m.bin\" 0xF000:2\nOUTPUT \"o\"\n",
         .given = {{"m.bin", one_to_four}},
         .files = {{"o", zeros(2) + one_to_four + zeros(10)}}},
        {.name = "word fill, whole and with a remainder",
         .script = "BUFFER 0xF0000 16\nMOV 0xF0000 - 0xF0005 WORD 0x1234\n"
                   "MOV 0xF0008 - 0xF000C WORD 0xBEEF\nOUTPUT \"o\"\n",
         .out = kBanner + alloc_lines(16, 0xF0000, 0xF000F) +
                "Moving 0x1234 into locations 0xf0000-0xf0005.\n"
                "Moving 0xbeef into locations 0xf0008-0xf000c.\n"
                "Destination size is not an integral multiple of source size.\n"
                "Remainder left unmodified.\n"
                "Writing file o, 16 bytes\nfrom buffer address 0xf0000 to 0xf000f\n",
         .args = kV,
         .files = {{"o", bytes_of({0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0, 0, 0xEF, 0xBE, 0xEF, 0xBE,
                                   0, 0, 0, 0})}}},
        {.name = "byte and dword fills, single stores of every width",
         .script = "BUFFER 0xF0000 16\nMOV 0xF0000 - 0xF0007 DWORD 0x04030201\n"
                   "MOV 0xF0008 4 BYTE 0xAB\nMOV 0xF000C BYTE 7\nMOV 0xF000D WORD 0x1234\n"
                   "MOV 0xF0004 DWORD 0xFFFFFFFF\nOUTPUT \"o\"\n",
         .files = {{"o", bytes_of({1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0xAB, 0xAB, 0xAB, 0xAB, 7,
                                   0x34, 0x12, 0})}}},
        {.name = "a range shorter than the width stores nothing and checks no operand",
         .script = "BUFFER 0xF0000 4\nMOV 0xF0000 - 0xF0000 WORD 0x10000\nOUTPUT \"o\"\n",
         .out = kBanner + alloc_lines(4, 0xF0000, 0xF0003) +
                "Moving 0x10000 into locations 0xf0000-0xf0000.\n"
                "Destination size is not an integral multiple of source size.\n"
                "Remainder left unmodified.\n"
                "Writing file o, 4 bytes\nfrom buffer address 0xf0000 to 0xf0003\n",
         .args = kV,
         .files = {{"o", zeros(4)}}},
        {.name = "SUB makes the range sum to zero, and again leaves it so",
         .script = "BUFFER 0xF0000 4\nINPUT BIN \"m.bin\"\n"
                   "SUB 0xF0003 BYTESUM 0xF0000 - 0xF0003\nSUB 0xF0003 BYTESUM 0xF0000 4\n"
                   "OUTPUT \"o\"\n",
         .out = kBanner + alloc_lines(4, 0xF0000, 0xF0003) +
                "Reading file m.bin, 4 bytes.\nStarting at buffer address 0xf0000\n"
                "Subtracting 0x6 from location 0xf0003.\n"
                "Subtracting 0x0 from location 0xf0003.\n"
                "Writing file o, 4 bytes\nfrom buffer address 0xf0000 to 0xf0003\n",
         .args = kV,
         .given = {{"m.bin", bytes_of({1, 2, 3, 0})}},
         .files = {{"o", bytes_of({1, 2, 3, 0xFA})}}},
        {.name = "byte sums are taken before the store: over itself, at an address, of zeros",
         .script = "BUFFER 0xF0000 8\nINPUT BIN \"m.bin\"\n"
                   "MOV 0xF0000 - 0xF0003 BYTESUM 0xF0000 - 0xF0003\n"
                   "MOV 0xF0004 BYTESUM 0xF0000 2\nMOV 0xF0006 BYTESUM 0xF0007 1\n"
                   "OUTPUT \"o\"\n",
         .given = {{"m.bin", bytes_of({0x80, 0x81, 2, 3, 0, 0, 9})}},
         .files = {{"o", bytes_of({6, 6, 6, 6, 12, 0, 0, 0})}}},
        {.name = "OUTPUT first writes the zero-filled default window",
         .script = "OUTPUT \"o\"\n",
         .out = kBanner + default_alloc() +
                "Writing file o, 131072 bytes\nfrom buffer address 0xe0000 to 0xfffff\n",
         .args = kV,
         .files = {{"o", zeros(131072)}}},
        {.name = "OUTPUT replaces an existing file completely",
         .script = "BUFFER 0 2\nMOV 0 WORD 0x4241\nOUTPUT \"o\"\n",
         .given = {{"o", std::string(5000, 'x')}},
         .files = {{"o", "AB"}}},
        {.name = "an output named like the temporary file",
         .script = "BUFFER 0 2\nMOV 0 WORD 0x4241\nOUTPUT \"IMGBUILD.$$$\"\n",
         .files = {{"IMGBUILD.$$$", "AB"}}},
        {.name = "files named like the temporary file stay as they were",
         .script = "BUFFER 0 2\nMOV 0 WORD 0x4241\nOUTPUT \"o\"\n",
         .given = {{"IMGBUILD.$$$", "keep"}, {"IMGBUILD.$$1", "keep too"}},
         .files = {{"o", "AB"}}},
        {.name = "keywords and hex prefix in any case, comments and tabs",
         .script = "bUfFeR\t0X10 -\t0x13 ; the window\nmOv 0x10 dWoRd 0Xa1B2c3D4;note\n"
                   "Output \"o\"\n",
         .files = {{"o", bytes_of({0xD4, 0xC3, 0xB2, 0xA1})}}},
    };
    // The comparisons in check do not abort the test, so one failing entry does not keep later
    // ones from running. The entries with IMGBUILD.$$$ as a given file rely on check expecting
    // given files unchanged, although they list only the new file o.
    for (const Case& c : cases)
        check(c);
}

// On the host a -v elsewhere, or another word with a dash, is refused (the
// DOS executable ignores it: tests/cases/host_options_cases.cpp).
TEST(ImgbuildStatements, VerboseOnlyWithFirstArgument) {
    // The smallest window is enough to tell the modes apart: size 1 with first and last address 0
    // gives two allocation lines after the banner when verbose, and nothing when not.
    const std::string script = "BUFFER 0 1\n";
    // The refused command lines expect an empty standard output, so not even the banner may appear
    // before the error and the usage text.
    const Case cases[] = {
        {.name = "-V", .script = script, .out = kBanner + alloc_lines(1, 0, 0), .args = {"-V"}},
        {.name = "-v second",
         .script = script,
         .exit_code = 255,
         .err = "imgbuild: -v: is an extra argument (one script file at most)\n" +
                usage_texts::kImgbuild,
         .args = {"-", "-v"}},
        {.name = "-vv",
         .script = script,
         .exit_code = 255,
         .err = "imgbuild: -vv: is not an option\n" + usage_texts::kImgbuild,
         .args = {"-vv"}},
        {.name = "none", .script = script},
    };
    for (const Case& c : cases)
        check(c);
}

} // namespace
} // namespace imgbuild_test
