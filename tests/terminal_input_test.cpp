// SPDX-License-Identifier: MIT
// imgbuild with a terminal on standard input: without a script named it
// shows its usage on standard error at once instead of waiting for a script
// typed there; with one named the terminal is not read at all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/blackbox/runner.h"
#include "tests/cases/usage_texts.h"

namespace {

struct TerminalRun {
    int exit_code = -1; // -1: killed after the time limit (it waited)
    std::string out, err;
};

// Runs imgbuild in `dir` with the slave side of a fresh pseudo-terminal as
// standard input; nothing is ever typed on it.
TerminalRun run_on_terminal(const std::string& dir, const std::vector<std::string>& args) {
    TerminalRun r;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    const std::string slave_name = ptsname(master);
    const std::string out_path = dir + "/stdout", err_path = dir + "/stderr";
    const std::string program = blackbox::program_path("imgbuild");
    const pid_t pid = fork();
    if (pid == 0) {
        const int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (slave < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(slave, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    close(master);
    if (WIFEXITED(status))
        r.exit_code = WEXITSTATUS(status);
    r.out = blackbox::read_file(out_path);
    r.err = blackbox::read_file(err_path);
    return r;
}

TEST(TerminalInput, ImgbuildWithoutScriptShowsItsUsageInsteadOfWaiting) {
    blackbox::TempDir dir;
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"-v"}}) {
        TerminalRun r = run_on_terminal(dir.path, args);
        EXPECT_EQ(r.exit_code, 255) << "args: " << args.size();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, usage_texts::kImgbuild);
    }
}

TEST(TerminalInput, ImgbuildWithAScriptNamedNeverReadsTheTerminal) {
    blackbox::TempDir dir;
    blackbox::write_file(dir.path + "/s.scr", "BUFFER 0 1\nOUTPUT \"o.bin\"\n");
    TerminalRun r = run_on_terminal(dir.path, {"s.scr"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(blackbox::read_file(dir.path + "/o.bin"), std::string(1, '\0'));
}

} // namespace
