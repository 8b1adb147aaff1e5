// SPDX-License-Identifier: MIT
// The name a table's case shows in the test's name and in ctest: the case's
// `name` field, each run of characters other than letters and digits made
// one underscore ("BUFFER after INPUT" shows as BUFFER_after_INPUT).
//
//   INSTANTIATE_TEST_SUITE_P(Suite, Test, testing::ValuesIn(kCases), case_name<Case>);
//
// Each case struct also has its PrintTo, printing the name, so that a failure
// shows the name and never the bytes of the struct.
#ifndef FWKIT_TESTS_CASE_NAME_H
#define FWKIT_TESTS_CASE_NAME_H

#include <gtest/gtest.h>

#include <string>

inline std::string case_name_of(const std::string& text) {
    std::string name;
    for (char c : text) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (kept)
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

template <class Case> std::string case_name(const testing::TestParamInfo<Case>& info) {
    return case_name_of(info.param.name);
}

#endif
