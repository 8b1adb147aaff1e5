// SPDX-License-Identifier: MIT
// What the host adds to romprobe's command line (platform/host_options.h):
// built for the host alone, so the DOS executable stays as it was.
#include "platform/host_options.h"

const HostConventions kHostConventions = {
    "   1   - the recovery firmware runs.\n"
    "   2   - the normal BIOS runs.\n"
    "   255 - FWKIT_MACHINE names no usable directory, or standard output\n"
    "         could not be written.\n",
    255, host_options_warn_every_argument};
