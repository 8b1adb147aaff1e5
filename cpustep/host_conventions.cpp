// SPDX-License-Identifier: MIT
// What the host adds to cpustep's command line (platform/host_options.h):
// built for the host alone, so the DOS executable stays as it was.
#include "platform/host_options.h"

const HostConventions kHostConventions = {
    "   0-255 - the processor's model x 16 + stepping, e.g. 82 for model 5,\n"
    "           stepping 2.\n"
    "   255   - also: FWKIT_MACHINE names no usable directory, or standard\n"
    "           output could not be written.\n",
    255, host_options_warn_every_argument};
