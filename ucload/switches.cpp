// SPDX-License-Identifier: MIT
#include "ucload/switches.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "banner/what_string.h"
#include "platform/host_options.h"

// What-strings: a search of the program file for the marker finds them; the
// usage prints them without it.
const char kWhatString[] = "@(#)Ucload Utility, Version 2.00, 10th November 1998 ";
// The marker and the notice are joined by the compiler, so FWKIT_MAKERS_NOTICE has to be a string
// literal.
const char kCopyrightString[] = "@(#)" FWKIT_MAKERS_NOTICE;

namespace {

// parse_switches copies this without a length check, so it must fit file_name. The usage text
// spells the name out separately and has to be changed along with it.
const char kDefaultFileName[] = "ZOK.BIN";

// -F:name: the name starts at the fourth character; the third is not looked at.
// "-F" alone names the empty file.
bool take_file_name(const char* argument, LoaderOptions* options) {
    // "-F" has no fourth character, and argument + 3 would point past its end; hence the length
    // test. "-F:NEW.BIN" gives "NEW.BIN".
    const char* name = strlen(argument) > 3 ? argument + 3 : "";
    // The terminating zero needs a byte too: 255 characters fit, 256 are refused. The strcpy below
    // relies on this test.
    if (strlen(name) >= sizeof options->file_name) {
        printf("\nERROR: File name longer than %u characters\n\n",
               static_cast<unsigned>(sizeof options->file_name - 1));
        return false;
    }
    strcpy(options->file_name, name);
    return true;
}

} // namespace

void show_usage_text(FILE* to) {
    show_version_text(to);
    fputs("\nUsage: UCLOAD.EXE <switch(s)>\n"
          "Where switches begin with '-' and case\n"
          "is not significant. The following are supported:\n"
          "  -H or -?      - Displays this help\n"
          "  -F:filename   - overrides the default filename (ZOK.BIN)\n"
          "  -V            - Display version of patch in specified file\n",
          to);
}

SwitchesResult parse_switches(int argc, char** argv, LoaderOptions* options) {
    // Both defaults are set before any argument is read. Later switches overwrite earlier ones, so
    // the last valid -F names the file.
    options->mode = UpdateMode::load_update;
    strcpy(options->file_name, kDefaultFileName);
    bool valid = true;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (argument[0] != '-' && argument[0] != '/') {
            printf("\nERROR: Invalid argument '%s'\n\n", argument);
            valid = false;
            continue;
        }
        // toupper takes no negative values other than EOF, hence the cast to unsigned char. Only
        // this character selects the switch; for a lone "-" it is the terminating zero, which ends
        // in the default case.
        const char name = static_cast<char>(toupper(static_cast<unsigned char>(argument[1])));
        switch (name) {
        case '?':
        case 'H':
            return SwitchesResult::show_usage;
        case 'F':
            if (!take_file_name(argument, options))
                valid = false;
            break;
        case 'V':
            options->mode = UpdateMode::show_level;
            break;
        default:
            printf("\nERROR: Invalid switch '%c'\n\n", argument[1]);
            valid = false;
            break;
        }
    }
    return valid ? SwitchesResult::run : SwitchesResult::show_usage;
}
