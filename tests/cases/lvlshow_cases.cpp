// SPDX-License-Identifier: MIT
// lvlshow: the usage text and the table's exact bytes (code page 437 box
// drawing, which DOS shows as it is).
#include "tests/cases/tables.h"
#include "tests/cases/usage_texts.h"

namespace cases {

namespace {

// Builds the table that lvlshow should draw from a few shared pieces, so that a case states only
// its cells. Rules and rows must agree on widths: a row pads its text to 15 or 10 characters and
// puts a space on either side, which gives the 17 and 12 of a rule, and both come to 76 characters
// before the newline. Each case with a table joins the top, the header, a separator before each
// row and the bottom into the expected output.
std::string line(char left, char join, char right) {
    std::string s(1, left);
    for (int width : {17, 17, 12, 12, 12}) {
        s += std::string(width, '\xC4');
        s += join;
    }
    // The loop leaves one join too many at the end; the right-hand corner takes its place.
    s.back() = right;
    return s + "\n";
}

std::string row(const std::string& desc, const std::string& pn, const std::string& rom,
                const std::string& disk, const std::string& up) {
    // The text must fit its width, because the subtraction is unsigned and would wrap. "N/A" in a
    // width of 10 gets 7 spaces.
    auto cell = [](const std::string& text, size_t width) {
        return " " + text + std::string(width - text.size(), ' ') + " \xB3";
    };
    return "\xB3" + cell(desc, 15) + cell(pn, 15) + cell(rom, 10) + cell(disk, 10) + cell(up, 10) +
           "\n";
}

const std::string kTop = line('\xDA', '\xC2', '\xBF');
const std::string kSeparator = line('\xC3', '\xC5', '\xB4');
const std::string kBottom = line('\xC0', '\xC1', '\xD9');
const std::string kHeader = row("Description", "Part Number", "ROM", "Disk", "Upgrade?");

} // namespace

std::vector<Case> lvlshow_cases() {
    std::vector<Case> t;
    {
        Case c = make_case("usage", "lvlshow");
        c.out = usage_texts::kLvlshow;
        c.exit_code = 255;
        t.push_back(c);
    }
    {
        Case c = make_case("placeholders", "lvlshow", {"bb"});
        c.out = kTop + kHeader + kSeparator +
                row("Bootblock", "xxxxxxSW", "xx.xx.xx", "N/A", "???") + kBottom;
        t.push_back(c);
    }
    {
        Case c = make_case("sample_rows", "lvlshow", {"MB", "vb", "MC"});
        // Four variables per prefix fill the columns after the description. MC has none set, so
        // its row shows the placeholders.
        c.env = {"MBPN=1234567SW", "MBVN=4.06.02", "MBDVN=4.06.03", "MBRCMD=Yes",
                 "VBPN=VGA0042",   "VBVN=2.10.03", "VBDVN=2.10.03", "VBRCMD=No"};
        c.out = kTop + kHeader + kSeparator +
                row("Main Bios", "1234567SW", "4.06.02", "4.06.03", "Yes") + kSeparator +
                row("Video Bios", "VGA0042", "2.10.03", "2.10.03", "No") + kSeparator +
                row("Microcode", "xxxxxxSW", "xx.xx.xx", "N/A", "???") + kBottom;
        t.push_back(c);
    }
    // The DOS executable knows no --help or --version: each is a prefix, and
    // its row is an unknown part's.
    for (const char* arg : {"--help", "--version"}) {
        // The character after the two dashes tells the names apart: 'h' gives dos_help, 'v' gives
        // dos_version.
        Case c = make_case(std::string("dos") + (arg[2] == 'h' ? "_help" : "_version"), "lvlshow",
                           {arg});
        c.out = kTop + kHeader + kSeparator + row("Other", "xxxxxxSW", "xx.xx.xx", "N/A", "???") +
                kBottom;
        c.where = Where::dos_only;
        t.push_back(c);
    }
    {
        // The host draws the same row and names the argument.
        Case c = make_case("option_like_argument", "lvlshow", {"--hlep"});
        c.out = kTop + kHeader + kSeparator + row("Other", "xxxxxxSW", "xx.xx.xx", "N/A", "???") +
                kBottom;
        c.err = "lvlshow: --hlep: is not an option (the arguments are part prefixes); it gets a "
                "row all the same\n";
        c.where = Where::host_only;
        t.push_back(c);
    }
    return t;
}

} // namespace cases
