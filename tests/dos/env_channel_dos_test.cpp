// SPDX-License-Identifier: MIT
// The environment channel end to end under DOS: filever writes into the real
// shell's block, and the shell's SET, its %NAME% expansion and a later
// lvlshow all see the variables.
#include <gtest/gtest.h>

#include "tests/cases/tables.h"
#include "tests/dos/dosbox.h"

namespace {

TEST(DosEnvChannel, FileverResultsReachSetBatchAndLvlshow) {
    dosbox::Session s;
    int step = s.add_step();
    s.put(step, "MAINBIOS.BIN", cases::source_file("examples/disk/mainbios.bin"));
    s.line(step, "set MBPN=1234567SW");
    s.line(step, "set MBVN=4.06.02");
    s.run_direct(step, "FILEVER.COM", {"MB:MAINBIOS.BIN"}, "FV.TXT");
    s.line(step, "set > SET.TXT");
    s.line(step, "if \"%MBRCMD%\"==\"Yes\" echo upgrade %MBDVN%> BATCH.TXT");
    s.line(step, "C:\\BIN\\LVLSHOW.COM MB < IN.TXT > LVL.TXT");
    ASSERT_TRUE(s.run());
    EXPECT_EQ(s.result(step).exit_code, 0);
    EXPECT_EQ(s.file(step, "SET.TXT"), "PATH=Z:\\\r\nCOMSPEC=Z:\\COMMAND.COM\r\nMBPN=1234567SW\r\n"
                                       "MBVN=4.06.02\r\nMBDVN=4.06.03\r\nMBRCMD=Yes\r\n");
    EXPECT_EQ(s.file(step, "BATCH.TXT"), "upgrade 4.06.03\r\n");
    EXPECT_NE(s.file(step, "LVL.TXT")
                  .find("\xB3 Main Bios       \xB3 1234567SW       \xB3 4.06.02    \xB3 4.06.03    "
                        "\xB3 Yes        \xB3\r\n"),
              std::string::npos)
        << s.file(step, "LVL.TXT");
}

} // namespace
