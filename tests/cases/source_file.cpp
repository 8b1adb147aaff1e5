// SPDX-License-Identifier: MIT
#include "tests/blackbox/runner.h"
#include "tests/cases/tables.h"

namespace cases {

// Turns a path relative to the source tree into that file's bytes.
std::string source_file(const std::string& relative) {
    return blackbox::read_file(blackbox::source_path(relative));
}

} // namespace cases
