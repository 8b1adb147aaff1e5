// SPDX-License-Identifier: MIT
// Runs a piece of the loader that may end the program, in a child process,
// and keeps what it printed and how it ended.
#ifndef FWKIT_UCLOAD_TESTS_RUN_TO_END_H
#define FWKIT_UCLOAD_TESTS_RUN_TO_END_H

#include <functional>
#include <string>

struct Ending {
    bool returned = false; // the piece returned instead of ending the program
    int result = 0;        // what it returned (low 16 bits), or the exit code
    std::string out, err;
};

Ending run_to_end(const std::function<int()>& piece);

// What a piece that returns prints on standard output.
std::string stdout_of(const std::function<void()>& piece);

#endif
