// SPDX-License-Identifier: MIT
// Runs a case of the shared table against the host build (with
// tests/blackbox/runner.h) and reports every difference to gtest.
#ifndef FWKIT_TESTS_CASES_HOST_BACKEND_H
#define FWKIT_TESTS_CASES_HOST_BACKEND_H

#include <vector>

#include "tests/cases/case.h"

namespace cases {

void expect_on_host(const Case& c);
// Every case of the table that the host runs.
std::vector<Case> host_cases(const std::vector<Case>& table);

} // namespace cases

#endif
