// SPDX-License-Identifier: MIT
// What the host adds to lvlshow's command line (platform/host_options.h):
// built for the host alone, so the DOS executable stays as it was.
#include "platform/host_options.h"

namespace {

// lvlshow takes no options: an argument like --hlep gets a row as a prefix.
// Any other word is a prefix, known or not ("Other").
void check_arguments(int argc, char** argv) {
    for (int i = 1; i < argc; i++)
        if (argv[i][0] == '-')
            host_options_warn_argument(argv[i],
                                       "is not an option (the arguments are part prefixes)",
                                       "it gets a row all the same");
}

} // namespace

const HostConventions kHostConventions = {
    "   0   - the table was printed.\n"
    "   255 - no prefix (this usage); or standard output could not be written.\n",
    255, check_arguments};
