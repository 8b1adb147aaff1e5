// SPDX-License-Identifier: MIT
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

const std::string kFlashinv = "Flashinv, Version 1.00.04, 7th April 1998\n"
                              "Copyright (C) 1998 The fwkit authors. All rights reserved.\n"
                              "\n"
                              "Usage:   flashinv [/D]\n"
                              "\n";

// The host's usage screens of the programs that print none under DOS.
const std::string kImgbuild =
    "IMGBUILD  Revision:   1.4  \n"
    "Copyright (C) 1998 The fwkit authors. All rights reserved.\n"
    "\n"
    "Usage: IMGBUILD [-v] [script]\n"
    "\n"
    "Where:\n"
    "   -v     - Verbose: shows what each statement does.\n"
    "   script - Image script to run; standard input when omitted or -.\n";

const std::string kRomprobe =
    "Romprobe, Version 1.00\n"
    "Copyright (C) 1998 The fwkit authors. All rights reserved.\n"
    "\n"
    "Usage: ROMPROBE\n"
    "\n"
    "Looks for the recovery firmware's signature in the BIOS ROM area and\n"
    "answers by exit code alone:\n"
    "   1 - the recovery firmware runs.\n"
    "   2 - the normal BIOS runs.\n";

const std::string kCpustep = "Cpustep, Version 1.00\n"
                             "Copyright (C) 1998 The fwkit authors. All rights reserved.\n"
                             "\n"
                             "Usage: CPUSTEP\n"
                             "\n"
                             "Answers by exit code alone: the processor's model x 16 + stepping,\n"
                             "e.g. 82 for model 5, stepping 2.\n";

const std::string kTonea = "Tonea, Version 1.00\n"
                           "Copyright (C) 1998 The fwkit authors. All rights reserved.\n"
                           "\n"
                           "Usage: TONEA\n"
                           "\n"
                           "Plays three short tones (523, 392 and 440 Hz),\n"
                           "the signal that a step has succeeded, on the PC speaker.\n";

const std::string kToneb = "Toneb, Version 1.00\n"
                           "Copyright (C) 1998 The fwkit authors. All rights reserved.\n"
                           "\n"
                           "Usage: TONEB\n"
                           "\n"
                           "Plays two longer tones (784 and 392 Hz),\n"
                           "the signal that a step has failed, on the PC speaker.\n";

// The version text: a usage screen's first two lines.
inline std::string version_of(const std::string& usage) {
    return usage.substr(0, usage.find('\n', usage.find('\n') + 1) + 1);
}

} // namespace usage_texts

#endif
