#include "ucload/switches.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "banner/what_string.h"
#include "platform/host_options.h"

char update_file_name[256] = "ZOK.BIN";
uint16_t update_type;

namespace {

// What-strings: a search of the program file for the marker finds them; the
// usage prints them without it.
const char szBanner[] = "@(#)Ucload Utility, Version 2.00, 10th November 1998 ";
const char szNotice[] = "@(#)Copyright (C) 1998 The fwkit authors. All rights reserved.";

// -F:name: the name starts at the fourth character; the third is not looked at.
// "-F" alone names the empty file.
bool take_file_name(const char* argument) {
    const char* name = strlen(argument) > 3 ? argument + 3 : "";
    if (strlen(name) >= sizeof update_file_name) {
        printf("\nERROR: File name longer than %u characters\n\n",
               static_cast<unsigned>(sizeof update_file_name - 1));
        return false;
    }
    strcpy(update_file_name, name);
    return true;
}

} // namespace

void show_version_text(FILE* to) {
    print_what_text(to, szBanner);
    print_what_text(to, szNotice);
}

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

void show_usage() {
    show_usage_text(stdout);
    exit(255);
}

void parse_switches(int argc, char** argv) {
    update_type = kLoadUpdate;
    bool valid = true;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (argument[0] != '-' && argument[0] != '/') {
            printf("\nERROR: Invalid argument '%s'\n\n", argument);
            valid = false;
            continue;
        }
        const char name = static_cast<char>(toupper(static_cast<unsigned char>(argument[1])));
        switch (name) {
        case '?':
        case 'H':
            show_usage();
            break;
        case 'F':
            if (!take_file_name(argument))
                valid = false;
            break;
        case 'V':
            update_type = kShowLevel;
            break;
        default:
            printf("\nERROR: Invalid switch '%c'\n\n", argument[1]);
            valid = false;
            break;
        }
    }
    if (!valid)
        show_usage();
}
