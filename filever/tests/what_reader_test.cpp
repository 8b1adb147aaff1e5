// SPDX-License-Identifier: MIT
// The marker recogniser over streams read in blocks of every small size, so
// that each marker and text also lies across a block boundary.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "filever/what_reader.h"

namespace {

struct ReaderCase {
    const char* what;
    std::string stream;
    std::vector<std::string> texts; // every next_what_text result until the end
};

const ReaderCase kCases[] = {
    {"text_ends_at_nul", std::string("xx@(#)1.02.03\0yy", 16), {"1.02.03", ""}},
    {"doubled_at", "@@(#)A\n", {"A", ""}},
    {"broken_marker_then_at", "@(#@(#)B\r", {"B", ""}},
    {"broken_marker_then_other", "@(#x(#)@(#)C\n", {"C", ""}},
    {"text_runs_to_the_end", "@(#x@(#) C D", {" C D"}},
    {"empty_text", "@(#)\n", {"", ""}},
    {"no_marker", "plain bytes (#) @( @(# )", {""}},
    {"empty_stream", "", {""}},
    {"texts_one_after_another", std::string("@(#)one\0@(#)two\r\n", 17), {"one", "two", ""}},
    {"marker_inside_a_text_is_text", "@(#)@(#)x\n", {"@(#)x", ""}},
    {"high_bytes_kept", "@(#)\xB3\xFF\n", {"\xB3\xFF", ""}},
    // Runs of the marker's first and last characters, and candidates that
    // one of them starts and the other refutes.
    {"runs_of_at_and_paren", "@@@@@@@@@)))))))@@(#)D\n", {"D", ""}},
    {"candidates_refuted", "@(#x)@)#)@(#@#)@(@(#)E\n@(#)", {"E", ""}},
    {"marker_at_the_very_end", "xyz@(#)", {""}},
    // Across the 64 KB block that filever reads: a marker cut after its
    // second character, and one at the end of a run of '@' that the
    // boundary cuts.
    {"marker_across_64k", std::string(65534, 'x') + "@(#)Z\n", {"Z", ""}},
    {"run_of_at_across_64k", std::string(65535, '@') + "(#)Y\n", {"Y", ""}},
    // A text longer than 99 bytes keeps its first 99; the rest up to its
    // end is passed over.
    {"long_text_cut",
     "@(#)" + std::string(150, 'a') + std::string("\0@(#)Z\0", 7),
     {std::string(99, 'a'), "Z", ""}},
};

// gtest shows a case by its name, not by the bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.what;
}

class Reader : public testing::TestWithParam<ReaderCase> {};

TEST_P(Reader, GivesEveryTextInEveryBlockSize) {
    const ReaderCase& c = GetParam();
    for (size_t block_size : {1, 2, 3, 4, 5, 6, 7, 8, 64, 65536}) {
        FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        std::fwrite(c.stream.data(), 1, c.stream.size(), f);
        std::rewind(f);
        std::vector<uint8_t> block(block_size);
        WhatReader reader;
        init_what_reader(&reader, f, block.data(), block.size());
        std::vector<std::string> texts;
        while (!what_reader_at_end(reader) && texts.size() <= c.texts.size())
            texts.push_back(next_what_text(&reader));
        EXPECT_EQ(texts, c.texts) << "block size " << block_size;
        std::fclose(f);
    }
}

INSTANTIATE_TEST_SUITE_P(NextWhatText, Reader, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(NextWhatText, ReadErrorEndsTheScan) {
    FILE* f = std::fopen(".", "rb"); // opens, but reading a directory fails
    ASSERT_NE(f, nullptr);
    uint8_t block[16];
    WhatReader reader;
    init_what_reader(&reader, f, block, sizeof block);
    EXPECT_STREQ(next_what_text(&reader), "");
    EXPECT_TRUE(what_reader_at_end(reader));
    std::fclose(f);
}

} // namespace
