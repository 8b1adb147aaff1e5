// lvlshow: the table of parts, machine versions, disk versions and upgrade
// recommendations, for the part prefixes on the command line.
#include <stdio.h>
#include <stdlib.h>

#include "lvlshow/report.h"
#include "platform/console.h"
#include "platform/host_options.h"

char szWhat[] = "@(#) Lvlshow Utility, Version 1.01, 6th November 1998";
char szCopy[] = "@(#) Copyright (C) 1998 The fwkit authors. All rights reserved.";

void show_version_text(FILE* to) {
    fprintf(to, "%s\n%s\n", szWhat + 5, szCopy + 5);
}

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

namespace {

[[noreturn]] void Usage() {
    show_usage_text(stdout);
    exit(255);
}

} // namespace

int main(int argc, char** argv) {
    answer_host_options(argc, argv);
    if (argc < 2)
        Usage();
    const TABLESTYLE& style = console_wants_utf8() ? kUnicodeTable : kCp437Table;
    ShowHeader(style);
    for (int i = 1; i < argc; i++)
        ShowPart(style, argv[i]);
    ShowBottom(style);
    return 0;
}
