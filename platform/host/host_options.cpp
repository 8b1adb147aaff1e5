// SPDX-License-Identifier: MIT
// Host binding of platform/host_options.h: --help and --version.
#include "platform/host_options.h"

#include <cstdlib>
#include <cstring>

void answer_host_options(int argc, char** argv) {
    if (argc != 2)
        return;
    if (std::strcmp(argv[1], "--help") == 0)
        show_usage_text(stdout);
    else if (std::strcmp(argv[1], "--version") == 0)
        show_version_text(stdout);
    else
        return;
    std::exit(0);
}
