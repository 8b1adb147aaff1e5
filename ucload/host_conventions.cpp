// SPDX-License-Identifier: MIT
// What the host adds to ucload's command line (platform/host_options.h):
// built for the host alone, so the DOS executable stays as it was. An
// argument that is no switch, or an unknown switch, is refused with the usage
// already (ucload/switches.h).
#include <ctype.h>

#include "platform/host_options.h"

namespace {

// What parse_switches reads past without a word under DOS: the rest of a -V
// switch (-version), and the third character of -F:name (-Fzok.bin).
void check_arguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (argument[0] != '-' && argument[0] != '/')
            continue;
        const char name = static_cast<char>(toupper(static_cast<unsigned char>(argument[1])));
        if (name == '?' || name == 'H')
            return; // the usage; the rest is not looked at
        if (name == 'V' && argument[2] != '\0')
            host_options_warn_argument(argument, "is more than the switch -V", "it is taken as -V");
        if (name == 'F' && argument[2] != '\0' && argument[2] != ':')
            host_options_warn_argument(argument, "has no ':' behind -F",
                                       "the file name is read from its fourth character");
    }
}

} // namespace

const HostConventions kHostConventions = {
    "   0   - the update was written, or the level was shown.\n"
    "   255 - usage, an invalid switch or argument, an update file that cannot\n"
    "         be read, a refusal or failure of the BIOS service, FWKIT_MACHINE\n"
    "         naming no usable directory, or standard output could not be\n"
    "         written.\n",
    255, check_arguments};
