// SPDX-License-Identifier: MIT
// lvlshow run with part prefixes and the variables that the other programs
// left in its environment; the table's bytes compared.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/blackbox/runner.h"
#include "tests/cases/usage_texts.h"

namespace {

// The table for the single prefix bb without any variable, in the bytes of
// code page 437 (C4h horizontal, B3h vertical, corners and joints).
const std::string kTop = "\xDA" + std::string(17, '\xC4') + "\xC2" + std::string(17, '\xC4') +
                         "\xC2" + std::string(12, '\xC4') + "\xC2" + std::string(12, '\xC4') +
                         "\xC2" + std::string(12, '\xC4') + "\xBF\n";
// The space after each \xB3 ends the hex escape, which would otherwise take in a following hex
// digit. A border segment of 17 spans a 15-character cell and the space on either side of it; 12
// does so for the 10-character cells.
const std::string kHeader = "\xB3 Description     \xB3 Part Number     \xB3 ROM        \xB3 Disk   "
                            "    \xB3 Upgrade?   \xB3\n";
// Comes before every part's row, so it also divides the header from the first part.
const std::string kSeparator = "\xC3" + std::string(17, '\xC4') + "\xC5" + std::string(17, '\xC4') +
                               "\xC5" + std::string(12, '\xC4') + "\xC5" + std::string(12, '\xC4') +
                               "\xC5" + std::string(12, '\xC4') + "\xB4\n";
const std::string kBottom = "\xC0" + std::string(17, '\xC4') + "\xC1" + std::string(17, '\xC4') +
                            "\xC1" + std::string(12, '\xC4') + "\xC1" + std::string(12, '\xC4') +
                            "\xC1" + std::string(12, '\xC4') + "\xD9\n";
const std::string kBootblockRow = "\xB3 Bootblock       \xB3 xxxxxxSW        \xB3 xx.xx.xx   \xB3 "
                                  "N/A        \xB3 ???        \xB3\n";

// A row from its five cells, each already as wide as its column.
std::string row(const std::string& desc, const std::string& pn, const std::string& rom,
                const std::string& disk, const std::string& up) {
    // Pads and cuts nothing, so a cell of the wrong width shifts the expected line and the
    // comparison fails.
    return "\xB3 " + desc + " \xB3 " + pn + " \xB3 " + rom + " \xB3 " + disk + " \xB3 " + up +
           " \xB3\n";
}

blackbox::Result lvlshow(std::vector<std::string> args, std::vector<std::string> env = {}) {
    blackbox::Run r;
    r.program = "lvlshow";
    r.args = std::move(args);
    r.env = std::move(env);
    return blackbox::run(r);
}

TEST(Lvlshow, NoPrefixPrintsUsage) {
    const blackbox::Result res = lvlshow({});
    EXPECT_EQ(res.exit_code, 255);
    EXPECT_EQ(res.out, usage_texts::kLvlshow);
}

// With no variables for BB given, each value cell must show its placeholder.
TEST(Lvlshow, PlaceholdersInCp437BytesWhenNotATerminal) {
    // A UTF-8 locale does not matter when the output is a file.
    const blackbox::Result res = lvlshow({"bb"}, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
    EXPECT_EQ(res.exit_code, 0);
    EXPECT_EQ(res.out, kTop + kHeader + kSeparator + kBootblockRow + kBottom);
    // One byte a column: 17 + 17 + 3 * 12 cell columns and 6 vertical lines or joints make 76, and
    // the newline makes 77.
    for (const std::string& line : {kTop, kHeader, kSeparator, kBootblockRow, kBottom})
        EXPECT_EQ(line.size(), 77u);
}

// "mc" must find Microcode before the shorter M entry that "mx" and "m" fall to. The empty prefix
// begins with no table entry, and it still gets a row, as does one that starts with a byte outside
// ASCII.
TEST(Lvlshow, DescriptionsFromTheFirstCharacters) {
    const blackbox::Result res = lvlshow({"mb", "mc", "mx", "m", "vb", "bb", "rs", "", "\xC4x"});
    const std::string rest =
        " \xB3 xxxxxxSW        \xB3 xx.xx.xx   \xB3 N/A        \xB3 ???        \xB3\n";
    std::string expected = kTop + kHeader;
    for (const char* d : {"Main Bios      ", "Microcode      ", "M-Other        ",
                          "M-Other        ", "Video Bios     ", "Bootblock      ",
                          "Other          ", "Other          ", "Other          "})
        expected += kSeparator + "\xB3 " + d + rest;
    EXPECT_EQ(res.out, expected + kBottom);
}

// The 20-letter MBPN is cut to 15 and MBVN to 10, giving 1.00.05.AB. The BB variables are set but
// empty, so their cells are blank: a placeholder stands only for a variable that is not set. The
// repeated mb gets a second row.
TEST(Lvlshow, ValuesFromTheUpperCaseNamesCutToTheirColumns) {
    const blackbox::Result res =
        lvlshow({"mb", "bb", "mb", "abcdefghijklmnopqrs"},
                {"MBPN=ABCDEFGHIJKLMNOPQRST", "MBVN=1.00.05.ABCD", "MBDVN=1.00", "MBRCMD=Yes",
                 "mbPN=lower", "BBPN=", "BBVN=", "BBDVN=", "BBRCMD=",
                 // a prefix beyond 15 characters names the variables of its first 15
                 "ABCDEFGHIJKLMNOPN=long"});
    const std::string mb =
        row("Main Bios      ", "ABCDEFGHIJKLMNO", "1.00.05.AB", "1.00      ", "Yes       ");
    const std::string bb = row("Bootblock      ", std::string(15, ' '), std::string(10, ' '),
                               std::string(10, ' '), std::string(10, ' '));
    const std::string other =
        row("Other          ", "long           ", "xx.xx.xx  ", "N/A       ", "???       ");
    EXPECT_EQ(res.exit_code, 0);
    EXPECT_EQ(res.out, kTop + kHeader + kSeparator + mb + kSeparator + bb + kSeparator + mb +
                           kSeparator + other + kBottom);
}

// Runs lvlshow on a pseudo-terminal (raw, so its bytes arrive unchanged).
std::string on_terminal(const char* locale) {
    const std::string prog = blackbox::program_path("lvlshow");
    struct termios raw;
    cfmakeraw(&raw);
    int master = -1;
    // The child gets the slave side as its standard input, output and error, which is what makes
    // lvlshow see a terminal; the parent reads what it prints from master.
    const pid_t pid = forkpty(&master, nullptr, &raw, nullptr);
    if (pid == 0) {
        const std::string lc = std::string("LC_ALL=") + locale;
        char* const argv[] = {const_cast<char*>(prog.c_str()), const_cast<char*>("bb"), nullptr};
        // The locale is the child's whole environment, so no inherited LANG or part variable can
        // change the table.
        char* const envp[] = {const_cast<char*>(lc.c_str()), nullptr};
        execve(prog.c_str(), argv, envp);
        // Reached only if execve fails. _exit keeps the forked copy of the test program from
        // running its exit handlers or flushing its buffers, and 127 fails the status check in the
        // parent.
        _exit(127);
    }
    std::string out;
    char buf[4096];
    // Reads until the child is gone: on Linux the master then reports an error (EIO) rather than
    // end of file, so any result of 0 or less ends the loop. Waiting for the child first could
    // hang, with the child blocked on a full terminal buffer.
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return out;
}

TEST(Lvlshow, UnicodeBoxesOnAUtf8Terminal) {
    if (const std::string why = blackbox::no_pseudo_terminal_reason(); !why.empty())
        GTEST_SKIP() << why;
    EXPECT_EQ(on_terminal("C.UTF-8"),
              "┌─────────────────┬─────────────────┬────────────┬────────────┬────────────┐\n"
              "│ Description     │ Part Number     │ ROM        │ Disk       │ Upgrade?   │\n"
              "├─────────────────┼─────────────────┼────────────┼────────────┼────────────┤\n"
              "│ Bootblock       │ xxxxxxSW        │ xx.xx.xx   │ N/A        │ ???        │\n"
              "└─────────────────┴─────────────────┴────────────┴────────────┴────────────┘\n");
    // A terminal alone does not select the Unicode table: under the C locale the bytes are the
    // same as for a file.
    EXPECT_EQ(on_terminal("C"), kTop + kHeader + kSeparator + kBootblockRow + kBottom);
}

} // namespace
