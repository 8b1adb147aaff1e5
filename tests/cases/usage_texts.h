// SPDX-License-Identifier: MIT
// The usage screens as the programs must print them, byte for byte. The case
// tables shared with the DOS build and the programs' own black-box tests
// compare against these one copies.
#ifndef FWKIT_TESTS_CASES_USAGE_TEXTS_H
#define FWKIT_TESTS_CASES_USAGE_TEXTS_H

#include <string>

namespace usage_texts {

// Holds the expected screens as plain string constants, with two helpers that derive other texts
// from them: help_of appends a list of exit codes to a usage screen, and version_of cuts a screen
// down to its first two lines. Both depend on the layout of the constants, so the line breaks
// matter as much as the words. The constants have internal linkage, so several source files can
// include the header without clashing definitions, and within each file they are initialised
// before any table defined further down.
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

// A bare call prints this and exits with 255, which the "usage" case of lvlshow_cases checks.
const std::string kLvlshow =
    "Lvlshow Utility, Version 1.01, 6th November 1998\n"
    "Copyright (C) 1998 The fwkit authors. All rights reserved.\n"
    "\n"
    "Usage: LVLSHOW environmentprefix [environmentprefix [environmentprefix ...]]\n"
    "\n"
    "Where:\n"
    "   environmentprefix - Environment variable name prefix\n"
    "      e.g. BB for BBPN, BBVN, BBDVN, BBRCMD\n";

// The first line ends in a space before its newline. It is part of the expected bytes, so an
// editor that trims text must not remove it.
const std::string kUcload = "Ucload Utility, Version 2.00, 10th November 1998 \n"
                            "Copyright (C) 1998 The fwkit authors. All rights reserved.\n"
                            "\n"
                            "Usage: UCLOAD.EXE <switch(s)>\n"
                            "Where switches begin with '-' and case\n"
                            "is not significant. The following are supported:\n"
                            "  -H or -?      - Displays this help\n"
                            "  -F:filename   - overrides the default filename (ZOK.BIN)\n"
                            "  -V            - Display version of patch in specified file\n";

// Ends in an empty line of its own. Since help_of adds another newline, the help text made from
// this one has two blank lines before "Exit codes:", where a screen with a single final newline
// gets one.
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
    "answers by exit code alone.\n";

const std::string kCpustep = "Cpustep, Version 1.00\n"
                             "Copyright (C) 1998 The fwkit authors. All rights reserved.\n"
                             "\n"
                             "Usage: CPUSTEP\n"
                             "\n"
                             "Answers by exit code alone: the processor's model and stepping.\n";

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

// The host's --help: the usage, then the exit codes, as each man page's EXIT
// STATUS gives them.
const std::string kFileverExitCodes =
    "   0   - every argument was processed.\n"
    "   3   - out of environment space.\n"
    "   4   - environment block not found, no memory for its copy, or it\n"
    "         could not be written back.\n"
    "   255 - no argument (this usage); or standard output could not be written.\n";
// The usage screen goes with 1 here, not with 255 as in the lists for filever, lvlshow and ucload.
const std::string kFlashinvExitCodes =
    "   0   - every part was read.\n"
    "   1   - invalid command line (this usage), FWKIT_MACHINE naming no usable\n"
    "         directory, or standard output could not be written.\n"
    "   2   - some part's signature was not found.\n"
    "   3   - out of environment space.\n"
    "   4   - environment block not found, no memory for its copy, or it\n"
    "         could not be written back.\n";
const std::string kLvlshowExitCodes =
    "   0   - the table was printed.\n"
    "   255 - no prefix (this usage); or standard output could not be written.\n";
// 1 and 255 keep two kinds of failure apart: a script that was opened but not read through, and a
// run that ended in a fatal error or never got its script.
const std::string kImgbuildExitCodes =
    "   0   - the script was read to its end.\n"
    "   1   - the parse was abandoned, or the script could not be scanned.\n"
    "   255 - a fatal error; a script that cannot be opened, a refused\n"
    "         command line, or standard output could not be written.\n";
// Usage counts as 255 even when it was asked for: the help_wins_over_show case passes -H and
// expects this code.
const std::string kUcloadExitCodes =
    "   0   - the update was written, or the level was shown.\n"
    "   255 - usage, an invalid switch or argument, an update file that cannot\n"
    "         be read, a refusal or failure of the BIOS service, FWKIT_MACHINE\n"
    "         naming no usable directory, or standard output could not be\n"
    "         written.\n";
// Both regular answers are non-zero, so a caller must compare the exact value and not take
// non-zero for failure.
const std::string kRomprobeExitCodes =
    "   1   - the recovery firmware runs.\n"
    "   2   - the normal BIOS runs.\n"
    "   255 - FWKIT_MACHINE names no usable directory, or standard output\n"
    "         could not be written.\n";
// Model 5, stepping 2 gives 5 x 16 + 2 = 82. The answers fill the whole range of an exit code, so
// 255 is ambiguous: model 15 with stepping 15 gives it too. The wider first column makes room for
// "0-255".
const std::string kCpustepExitCodes =
    "   0-255 - the processor's model x 16 + stepping, e.g. 82 for model 5,\n"
    "           stepping 2.\n"
    "   255   - also: FWKIT_MACHINE names no usable directory, or standard\n"
    "           output could not be written.\n";
// Names neither a program nor a number of tones, so the same text fits after kTonea and kToneb.
const std::string kTonesExitCodes =
    "   0   - the tones were played.\n"
    "   255 - FWKIT_MACHINE names no usable directory, or standard output\n"
    "         could not be written.\n";

// The usage must end in a newline already; the one added here then makes the blank line before the
// heading.
inline std::string help_of(const std::string& usage, const std::string& exit_codes) {
    return usage + "\nExit codes:\n" + exit_codes;
}

// The version text: a usage screen's first two lines.
inline std::string version_of(const std::string& usage) {
    // The inner find gives the end of the first line, the outer one the end of the second, and the
    // final + 1 turns that index into a length that includes the newline. For kTonea the newlines
    // are at 19 and 78, so 79 characters are kept. With fewer than two newlines, npos + 1 wraps to
    // 0 and the result is empty.
    return usage.substr(0, usage.find('\n', usage.find('\n') + 1) + 1);
}

} // namespace usage_texts

#endif
