// SPDX-License-Identifier: MIT
// Runs the cases of a shared table (tests/cases/case.h) under DOSBox, all in
// one session, and reports every difference to gtest.
#ifndef FWKIT_TESTS_DOS_DOS_BACKEND_H
#define FWKIT_TESTS_DOS_DOS_BACKEND_H

#include <vector>

#include "tests/cases/case.h"
#include "tests/dos/dosbox.h"

namespace cases {

void expect_on_dos(const std::vector<Case>& table, dosbox::Options options = {});

} // namespace cases

#endif
