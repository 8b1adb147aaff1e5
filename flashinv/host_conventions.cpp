// SPDX-License-Identifier: MIT
// What the host adds to flashinv's command line (platform/host_options.h):
// built for the host alone, so the DOS executable stays as it was. Every
// argument but /D is refused with the usage already (exit code 1).
#include "platform/host_options.h"

const HostConventions kHostConventions = {
    "   0   - every part was read.\n"
    "   1   - invalid command line (this usage), FWKIT_MACHINE naming no usable\n"
    "         directory, or standard output could not be written.\n"
    "   2   - some part's signature was not found.\n"
    "   3   - out of environment space.\n"
    "   4   - environment block not found, no memory for its copy, or it\n"
    "         could not be written back.\n",
    1, nullptr};
