// SPDX-License-Identifier: MIT
// cpustep against the processor that DOSBox emulates: its CPUID leaf 1
// gives 00000402h (cputype auto) or 00000513h (pentium_slow); the 386 has no
// CPUID, which the flag test turns into signature 0 instead of a hang.
#include <gtest/gtest.h>

#include "tests/dos/dosbox.h"

namespace {

struct CpuCase {
    const char* cputype;
    int exit_code;
};

void PrintTo(const CpuCase& c, std::ostream* os) {
    *os << c.cputype;
}

class DosCpustep : public testing::TestWithParam<CpuCase> {};

TEST_P(DosCpustep, ExitCodeIsModelAndStepping) {
    dosbox::Options o;
    o.cputype = GetParam().cputype;
    dosbox::Session s(o);
    int step = s.add_step();
    s.run_program(step, "CPUSTEP.COM", {"ignored"});
    ASSERT_TRUE(s.run());
    EXPECT_EQ(s.result(step).exit_code, GetParam().exit_code);
    EXPECT_EQ(s.result(step).out, "");
}

INSTANTIATE_TEST_SUITE_P(Cputypes, DosCpustep,
                         testing::Values(CpuCase{"auto", 0x02}, CpuCase{"pentium_slow", 0x13},
                                         CpuCase{"386", 0x00}),
                         [](const testing::TestParamInfo<CpuCase>& i) {
                             return std::string("cputype_") + i.param.cputype;
                         });

} // namespace
