// SPDX-License-Identifier: MIT
// The upgrade floppy in DOSBox: UPGRADE.BAT runs the whole kit from A: on
// DOSBox's machine (normal BIOS, a processor without the disk's update,
// nothing in flash) and comes to its decision. DOS cannot redirect a batch
// file's output, so the test runs a copy of the floppy's batch file in which
// every line that prints appends to a log, and every program reads an empty
// file as standard input (dosbox::logged_batch); the batch logic is unchanged.
#include <gtest/gtest.h>

#include "tests/blackbox/runner.h"
#include "tests/dos/dosbox.h"

namespace {

TEST(DosUpgradeFloppy, UpgradeBatRunsTheKitToItsDecision) {
    dosbox::Options o;
    o.floppy = FWKIT_DOS_FLOPPY;
    o.cputype = "pentium_slow";
    dosbox::Session s(o);
    int step = s.add_step();
    std::string bat = blackbox::read_file(blackbox::source_path("examples/dos/upgrade.bat"));
    s.put(step, "UPGRADE.BAT", dosbox::logged_batch(bat, "C:\\S0\\UP.TXT", "C:\\S0\\IN.TXT"));
    s.put(step, "IN.TXT", "");
    s.line(step, "A:");
    s.line(step, "call C:\\S0\\UPGRADE.BAT");
    s.line(step, "C:");
    s.line(step, "set > SET.TXT");
    ASSERT_TRUE(s.run());
    ASSERT_TRUE(s.result(step).finished);
    const std::string log = s.file(step, "UP.TXT");
    size_t at = 0;
    for (const char* expected :
         {"== romprobe: which firmware runs\r\nThe normal BIOS is running.\r\n",
          "Processor other than model 5, stepping 2.\r\n",
          "Failed to read data for MBFF environment variable\r\n"
          "Some parts could not be read from flash; they are left out.\r\n",
          "Please wait, scanning binaries....\r", "\xB3 Main Bios       \xB3 xxxxxxSW        \xB3",
          "\xB3 Other           \xB3 xxxxxxSW        \xB3 xx.xx.xx   \xB3 3.01       \xB3 ???",
          "== decision\r\nNo recommendation: MB VB BB RS\r\nDecision: NO UPGRADE\r\n",
          "No microcode update on the disk for this processor.\r\n"}) {
        size_t found = log.find(expected, at);
        ASSERT_NE(found, std::string::npos) << "missing: " << expected << "\nlog:\n" << log;
        at = found;
    }
    EXPECT_EQ(s.file(step, "SET.TXT"),
              "PATH=Z:\\\r\nCOMSPEC=Z:\\COMMAND.COM\r\nMBDVN=4.06.03\r\nMBRCMD=???\r\n"
              "VBDVN=2.10.03\r\nVBRCMD=???\r\nBBDVN=1.00.02\r\nBBRCMD=???\r\nRSDVN=3.01\r\n"
              "RSRCMD=???\r\n");
}

// The floppy's own UPGRADE.BAT, run as a user runs it (CALL, from A:),
// leaves the floppy as it was: no line of it, remarks included, makes a
// file there.
TEST(DosUpgradeFloppy, UpgradeBatLeavesNoFileOnTheFloppy) {
    dosbox::Options o;
    o.floppy = FWKIT_DOS_FLOPPY;
    dosbox::Session s(o);
    int step = s.add_step();
    s.line(step, "dir A:\\ /B > BEFORE.TXT");
    s.line(step, "A:");
    s.line(step, "call UPGRADE");
    s.line(step, "C:");
    s.line(step, "dir A:\\ /B > AFTER.TXT");
    ASSERT_TRUE(s.run());
    ASSERT_TRUE(s.result(step).finished);
    const std::string before = s.file(step, "BEFORE.TXT");
    EXPECT_NE(before.find("UPGRADE.BAT\r\n"), std::string::npos) << before;
    EXPECT_EQ(s.file(step, "AFTER.TXT"), before);
}

} // namespace
