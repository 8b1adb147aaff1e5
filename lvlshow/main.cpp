// SPDX-License-Identifier: MIT
// lvlshow: the table of parts, machine versions, disk versions and upgrade
// recommendations, for the part prefixes on the command line.
#include <stdio.h>

#include "banner/what_string.h"
#include "lvlshow/report.h"
#include "platform/console.h"
#include "platform/host_options.h"

// The program's what-strings: a search of its executable finds them.
const char kWhatString[] = "@(#) Lvlshow Utility, Version 1.01, 6th November 1998";
const char kCopyrightString[] = "@(#) " FWKIT_MAKERS_NOTICE;

void show_usage_text(FILE* to) {
    show_version_text(to);
    fputs("\n"
          "Usage: LVLSHOW environmentprefix [environmentprefix [environmentprefix ...]]\n"
          "\n"
          "Where:\n"
          "   environmentprefix - Environment variable name prefix\n"
          "      e.g. BB for BBPN, BBVN, BBDVN, BBRCMD\n",
          to);
}

int main(int argc, char** argv) {
    host_options_answer(argc, argv);
    if (argc < 2) {
        show_usage_text(stdout);
        return 255;
    }
    const TableStyle& style = console_wants_utf8() ? kUnicodeTable : kCp437Table;
    show_header(style);
    for (int i = 1; i < argc; i++)
        show_part(style, argv[i]);
    show_bottom(style);
    return 0;
}
