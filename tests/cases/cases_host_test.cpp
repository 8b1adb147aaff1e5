// SPDX-License-Identifier: MIT
// The shared case tables against the host build.
#include <gtest/gtest.h>

#include "tests/cases/host_backend.h"
#include "tests/cases/tables.h"

namespace {

// The fixture keeps no state: each table row arrives as the test's parameter and goes whole to
// expect_on_host.
class HostCase : public testing::TestWithParam<cases::Case> {};

TEST_P(HostCase, Runs) {
    cases::expect_on_host(GetParam());
}

// The name goes to gtest unchanged, so a table's names must be unique and hold only letters,
// digits and underscores.
std::string name(const testing::TestParamInfo<cases::Case>& info) {
    return info.param.name;
}

// The prefix keeps equal case names of different tables apart, as in filever/HostCase.Runs/usage.
INSTANTIATE_TEST_SUITE_P(filever, HostCase,
                         testing::ValuesIn(cases::host_cases(cases::filever_cases())), name);
INSTANTIATE_TEST_SUITE_P(lvlshow, HostCase,
                         testing::ValuesIn(cases::host_cases(cases::lvlshow_cases())), name);
INSTANTIATE_TEST_SUITE_P(imgbuild, HostCase,
                         testing::ValuesIn(cases::host_cases(cases::imgbuild_cases())), name);
INSTANTIATE_TEST_SUITE_P(ucload, HostCase,
                         testing::ValuesIn(cases::host_cases(cases::ucload_cases())), name);
INSTANTIATE_TEST_SUITE_P(host_options, HostCase,
                         testing::ValuesIn(cases::host_cases(cases::host_options_cases())), name);

} // namespace
