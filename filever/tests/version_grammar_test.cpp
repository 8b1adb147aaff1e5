// SPDX-License-Identifier: MIT
// The version grammar: which texts hold a version, what is stored, and how
// two versions compare.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "filever/version_grammar.h"

namespace {

struct GrammarCase {
    const char* text;
    bool found;
    const char* version_text; // when found
    uint16_t major, minor, engineering;
};

const GrammarCase kCases[] = {
    // filever's own what-string: the words after VERSION are "1.00," and "8TH".
    {" Lvlshow Utility, Version 1.00, 8th July 1998", true, "1.00", 1, 0, 0x100},
    {"VERSION 1.00, 8TH JULY 1998", true, "1.00", 1, 0, 0x100},
    // The first VERSION is inside VERSIONS: the words are "S," and "VERSION".
    {"NEW VERSIONS, VERSION 1.00", false, nullptr, 0, 0, 0},
    {"version: 1.20", true, "1.20", 1, 0x20, 0x100}, // from the second word
    {"VERSION", false, nullptr, 0, 0, 0},
    {"VERSION   ", false, nullptr, 0, 0, 0},
    {"1.02.03 BETA", true, "1.02.03 BETA", 1, 2, 3},
    {" 1.02", true, " 1.02", 1, 2, 0x100},
    {"1.0a.02", true, "1.0A.02", 1, 0xA, 2},
    {"1.10", true, "1.10", 1, 0x10, 0x100},
    {"ABC.DEF", true, "ABC.DEF", 0xABC, 0xDEF, 0x100},
    {"1.02.X", true, "1.02.X", 1, 2, 0x100},
    {"1.02.", true, "1.02.", 1, 2, 0x100},
    {"1.2.3.4", true, "1.2.3.4", 1, 2, 3},
    {"1.02.03 BETA,\t\r\n, ", true, "1.02.03 BETA", 1, 2, 3}, // trailing separators go
    {"1", false, nullptr, 0, 0, 0},
    {"", false, nullptr, 0, 0, 0},
    {"X1.2", false, nullptr, 0, 0, 0},
    // How a number is read: white space before it, sign, 0x prefix, 32 bits
    // kept in 16, and a dot right behind the number before it.
    {"1. 2", true, "1. 2", 1, 2, 0x100},
    {"1 .2", false, nullptr, 0, 0, 0},
    {"0x1.0X2", true, "0X1.0X2", 1, 2, 0x100},
    {"0X.1", false, nullptr, 0, 0, 0},
    {"-1.+2", true, "-1.+2", 0xFFFF, 2, 0x100},
    {"12345.1", true, "12345.1", 0x2345, 1, 0x100},
    {"1.FFFFFFFFF", true, "1.FFFFFFFFF", 1, 0xFFFF, 0x100},
    // Cuts: a word after VERSION keeps 19 characters (the rest of the word
    // is not a second word); a version text keeps 29.
    {"VERSION 1.02.03ABCDEFGHIJKLMNOP", true, "1.02.03ABCDEFGHIJKL", 1, 2, 0xCDEF},
    {"VERSION AAAAAAAAAAAAAAAAAAAA1.2", false, nullptr, 0, 0, 0},
    {"1.02.03 AND A LONG TAIL OF WORDS BEHIND IT", true, "1.02.03 AND A LONG TAIL OF WO", 1, 2, 3},
};

// gtest shows a case by its text, quoted.
void PrintTo(const GrammarCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.text));
}

// The case's number and its text in letters, digits and underscores (cut at
// 32), e.g. 3_version_1_20 for "version: 1.20".
std::string case_name(const testing::TestParamInfo<GrammarCase>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (const char* p = info.param.text; *p && name.size() < 32; ++p) {
        const bool word = std::isalnum(static_cast<unsigned char>(*p));
        if (word || name.back() != '_')
            name += word ? *p : '_';
    }
    while (name.back() == '_')
        name.pop_back();
    return name;
}

class Grammar : public testing::TestWithParam<GrammarCase> {};

TEST_P(Grammar, RecognisesTheVersion) {
    const GrammarCase& c = GetParam();
    std::string text = c.text;
    Version v = {"untouched", 7, 7, 7};
    EXPECT_EQ(find_version(text.data(), &v), c.found);
    if (c.found) {
        EXPECT_STREQ(v.text, c.version_text);
        EXPECT_EQ(v.major, c.major);
        EXPECT_EQ(v.minor, c.minor);
        EXPECT_EQ(v.engineering, c.engineering);
    } else {
        EXPECT_STREQ(v.text, "untouched");
        EXPECT_EQ(v.major + v.minor + v.engineering, 21);
    }
}

INSTANTIATE_TEST_SUITE_P(FindVersion, Grammar, testing::ValuesIn(kCases), case_name);

TEST(FindVersion, EditsTheTextInPlace) {
    char upper[] = "1.0a.02,"; // upper-cased, trailing comma removed
    Version v;
    EXPECT_TRUE(find_version(upper, &v));
    EXPECT_STREQ(upper, "1.0A.02");
    char keyword[] = "version 1.0a,"; // upper-cased; the word is a copy
    EXPECT_TRUE(find_version(keyword, &v));
    EXPECT_STREQ(keyword, "VERSION 1.0A,");
    char nothing[] = "no, "; // strips even when there is no version
    Version w;
    EXPECT_FALSE(starts_with_version(nothing, &w));
    EXPECT_STREQ(nothing, "no");
}

TEST(CompareVersions, OrdersByTheNumbersOnly) {
    const struct {
        const char *a, *b;
        int expected;
    } cases[] = {
        {"1.00.05", "1.00", -1}, // a missing third number ranks as 100h
        {"1.00", "1.00.FF", 1},   {"1.00", "1.00.100", 0}, {"1.00", "1.00.101", -1},
        {"1.10", "1.9", 1},       {"2.0.0", "1.FF.FF", 1}, {"-1.0", "1.0", 1}, // unsigned
        {"1.00", "1.00 BETA", 0}, // the text takes no part
    };
    for (const auto& c : cases) {
        std::string a = c.a, b = c.b;
        Version va, vb;
        ASSERT_TRUE(starts_with_version(a.data(), &va)) << c.a;
        ASSERT_TRUE(starts_with_version(b.data(), &vb)) << c.b;
        EXPECT_EQ(compare_versions(va, vb), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(compare_versions(vb, va), -c.expected) << c.b << " vs " << c.a;
    }
}

} // namespace
