// SPDX-License-Identifier: MIT
// The shared case tables against the DOS build, one DOSBox session each.
#include <gtest/gtest.h>

#include "tests/cases/tables.h"
#include "tests/dos/dos_backend.h"

namespace {

TEST(DosCases, filever) {
    cases::expect_on_dos(cases::filever_cases());
}
TEST(DosCases, flashinv) {
    cases::expect_on_dos(cases::flashinv_cases());
}
TEST(DosCases, ucload) {
    cases::expect_on_dos(cases::ucload_cases());
}
TEST(DosCases, lvlshow) {
    cases::expect_on_dos(cases::lvlshow_cases());
}
TEST(DosCases, imgbuild) {
    cases::expect_on_dos(cases::imgbuild_cases());
}
TEST(DosCases, romprobe) {
    cases::expect_on_dos(cases::romprobe_cases());
}
TEST(DosCases, host_options) {
    cases::expect_on_dos(cases::host_options_cases());
}

} // namespace
