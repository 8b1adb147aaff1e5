// SPDX-License-Identifier: MIT
// imgbuild with a terminal on standard input: without a script named it
// shows its usage on standard error at once instead of waiting for a script
// typed there; with one named the terminal is not read at all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/blackbox/runner.h"
#include "tests/cases/usage_texts.h"

namespace {

// Runs imgbuild with the slave side of a fresh pseudo-terminal as standard
// input; nothing is ever typed on it. A run that waits is killed after 10
// seconds (exit code -1).
blackbox::Result run_on_terminal(const std::vector<std::string>& args,
                                 const std::vector<std::pair<std::string, std::string>>& files) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    blackbox::Run job;
    job.program = "imgbuild";
    job.args = args;
    job.files = files;
    job.stdin_path = ptsname(master);
    job.timeout_seconds = 10;
    blackbox::Result r = blackbox::run(job);
    close(master);
    return r;
}

TEST(TerminalInput, ImgbuildWithoutScriptShowsItsUsageInsteadOfWaiting) {
    if (const std::string why = blackbox::no_pseudo_terminal_reason(); !why.empty())
        GTEST_SKIP() << why;
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"-v"}}) {
        blackbox::Result r = run_on_terminal(args, {});
        EXPECT_EQ(r.exit_code, 255) << "args: " << args.size();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, usage_texts::kImgbuild);
    }
}

TEST(TerminalInput, ImgbuildWithAScriptNamedNeverReadsTheTerminal) {
    if (const std::string why = blackbox::no_pseudo_terminal_reason(); !why.empty())
        GTEST_SKIP() << why;
    blackbox::Result r = run_on_terminal({"s.scr"}, {{"s.scr", "BUFFER 0 1\nOUTPUT \"o.bin\"\n"}});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.file("o.bin"), std::string(1, '\0'));
}

} // namespace
