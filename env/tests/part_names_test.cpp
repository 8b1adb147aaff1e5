// SPDX-License-Identifier: MIT
// The part prefix rules that filever and lvlshow share: upper-cased, cut to
// 15 characters, so that both programs name the same variables.
#include <gtest/gtest.h>

#include <string>

#include "env/part_names.h"

namespace {

TEST(PartNames, PrefixIsUpperCasedAndCut) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"mb", "MB"},
        {"Vb1_x", "VB1_X"},
        {"", ""},
        {"\xE9t\xE9", "\xE9T\xE9"}, // bytes beyond ASCII stay as they are
        {"abcdefghijklmno", "ABCDEFGHIJKLMNO"},
        {"abcdefghijklmnopq", "ABCDEFGHIJKLMNO"},
    };
    for (const auto& c : cases) {
        std::string prefix = c.in;
        normalize_part_prefix(prefix.data());
        EXPECT_STREQ(prefix.c_str(), c.out) << "prefix '" << c.in << "'";
    }
}

TEST(PartNames, EachFieldHasItsSuffix) {
    EXPECT_STREQ(part_variable("BB", PartField::pn).name, "BBPN");
    EXPECT_STREQ(part_variable("BB", PartField::vn).name, "BBVN");
    EXPECT_STREQ(part_variable("BB", PartField::dvn).name, "BBDVN");
    EXPECT_STREQ(part_variable("BB", PartField::rcmd).name, "BBRCMD");
}

// A prefix that was not cut before still names a variable of 19 characters
// at most: the longest suffix fills the name exactly.
TEST(PartNames, LongPrefixIsCutInTheName) {
    const std::string longest = std::string(15, 'P') + "RCMD";
    EXPECT_EQ(part_variable(std::string(15, 'P').c_str(), PartField::rcmd).name, longest);
    EXPECT_EQ(part_variable(std::string(300, 'P').c_str(), PartField::rcmd).name, longest);
}

} // namespace
