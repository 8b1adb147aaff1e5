// The usage screens as the programs must print them, byte for byte. The case
// tables shared with the DOS build and the programs' own black-box tests
// compare against these one copies.
#ifndef FWKIT_TESTS_CASES_USAGE_TEXTS_H
#define FWKIT_TESTS_CASES_USAGE_TEXTS_H

#include <string>

namespace usage_texts {

const std::string kFilever =
    "Lvlshow Utility, Version 1.00, 8th July 1998\n"
    "Copyright (C) 1998 The fwkit authors. All rights reserved.\n"
    "\n"
    "Usage: FILEVER filename [evnver [compver [evncomp]]]\n"
    "\n"
    "Where:\n"
    "   filename - Binary file to extract version from.\n"
    "   evnver   - Environment variable name to write version to.\n"
    "   compver  - Version to compare the file version with.\n"
    "   evncomp  - Environment variable name to write recommendation to.\n";

const std::string kLvlshow =
    "Lvlshow Utility, Version 1.01, 6th November 1998\n"
    "Copyright (C) 1998 The fwkit authors. All rights reserved.\n"
    "\n"
    "Usage: LVLSHOW environmentprefix [environmentprefix [environmentprefix ...]]\n"
    "\n"
    "Where:\n"
    "   environmentprefix - Environment variable name prefix\n"
    "      e.g. BB for BBPN, BBVN, BBDVN, BBRCMD\n";

const std::string kUcload = "Ucload Utility, Version 2.00, 10th November 1998 \n"
                            "Copyright (C) 1998 The fwkit authors. All rights reserved.\n"
                            "\n"
                            "Usage: UCLOAD.EXE <switch(s)>\n"
                            "Where switches begin with '-' and case\n"
                            "is not significant. The following are supported:\n"
                            "  -H or -?      - Displays this help\n"
                            "  -F:filename   - overrides the default filename (ZOK.BIN)\n"
                            "  -V            - Display version of patch in specified file\n";

} // namespace usage_texts

#endif
