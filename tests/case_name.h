// SPDX-License-Identifier: MIT
// The name a table's case shows in the test's name and in ctest: the case's
// `name` field, in letters, digits and underscores.
//
//   INSTANTIATE_TEST_SUITE_P(Suite, Test, testing::ValuesIn(kCases), case_name<Case>);
//
// Each case struct also has its PrintTo, printing the name, so that a failure
// shows the name and never the bytes of the struct.
#ifndef FWKIT_TESTS_CASE_NAME_H
#define FWKIT_TESTS_CASE_NAME_H

#include <gtest/gtest.h>

#include <string>

template <class Case> std::string case_name(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

#endif
