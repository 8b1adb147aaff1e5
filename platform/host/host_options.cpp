// SPDX-License-Identifier: MIT
// Host binding of platform/host_options.h: --help and --version, and the
// start-up that every host program shares.
#include "platform/host_options.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

void answer_host_options(int argc, char** argv) {
    // A write beyond the file size limit (ulimit -f) fails with EFBIG, told
    // and handled as any other failed write, instead of killing the program
    // with SIGXFSZ half-way through a replacement.
    std::signal(SIGXFSZ, SIG_IGN);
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
