// SPDX-License-Identifier: MIT
// What the host adds to filever's command line (platform/host_options.h):
// built for the host alone, so the DOS executable stays as it was.
#include <string.h>

#include "platform/host_options.h"

namespace {

// The arguments that record_file_version passes over without a word under
// DOS: those without the ':' of PREFIX:file (--hlep, -h, mainbios.bin).
void check_arguments(int argc, char** argv) {
    for (int i = 1; i < argc; i++)
        if (strchr(argv[i], ':') == nullptr)
            host_options_warn_argument(argv[i], "is not a PREFIX:file argument",
                                       "it is passed over");
}

} // namespace

const HostConventions kHostConventions = {
    "   0   - every argument was processed.\n"
    "   3   - out of environment space.\n"
    "   4   - environment block not found, no memory for its copy, or it\n"
    "         could not be written back.\n"
    "   255 - no argument (this usage); or standard output could not be written.\n",
    255, check_arguments};
