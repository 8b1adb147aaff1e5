// SPDX-License-Identifier: MIT
// What the host adds to the command line of tonea and toneb
// (platform/host_options.h): built for the host alone, so the DOS
// executables stay as they were.
#include "platform/host_options.h"

const HostConventions kHostConventions = {
    "   0   - the tones were played.\n"
    "   255 - FWKIT_MACHINE names no usable directory, or standard output\n"
    "         could not be written.\n",
    255, host_options_warn_every_argument};
