// SPDX-License-Identifier: MIT
// What the host adds to imgbuild's command line (platform/host_options.h):
// built for the host alone, so the DOS executable stays as it was. An
// unknown option or an extra argument is refused already
// (platform/text_input.h).
#include "platform/host_options.h"

const HostConventions kHostConventions = {
    "   0   - the script was read to its end.\n"
    "   1   - the parse was abandoned, or the script could not be scanned.\n"
    "   255 - a fatal error; a script that cannot be opened, a refused\n"
    "         command line, or standard output could not be written.\n",
    255, nullptr};
