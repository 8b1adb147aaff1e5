// The failure report of the env module in its tests: the message on standard
// error (where death tests look), then the exit code.
#include <cstdio>
#include <cstdlib>

#include "env/env.h"

[[noreturn]] void env_fail(const char* message, int exit_code) {
    std::fprintf(stderr, "%s\n", message);
    std::exit(exit_code);
}
