// SPDX-License-Identifier: MIT
// The case tables, one per program (tests/cases/<program>_cases.cpp).
#ifndef FWKIT_TESTS_CASES_TABLES_H
#define FWKIT_TESTS_CASES_TABLES_H

#include <string>
#include <vector>

#include "tests/cases/case.h"

namespace cases {

std::vector<Case> filever_cases();
std::vector<Case> flashinv_cases();
std::vector<Case> ucload_cases();
std::vector<Case> romprobe_cases();
std::vector<Case> lvlshow_cases();
std::vector<Case> imgbuild_cases();
// --help, --version and imgbuild's script argument, on the host and under DOS.
std::vector<Case> host_options_cases();

// A file of the source tree (examples/...), as bytes.
std::string source_file(const std::string& relative);

} // namespace cases

#endif
