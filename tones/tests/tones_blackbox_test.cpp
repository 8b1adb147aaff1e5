// SPDX-License-Identifier: MIT
// tonea and toneb as the batch file runs them, on a machine directory: the
// port trace, the sound in speaker.wav as sox decodes it, and what is left
// behind when a tone is interrupted.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/blackbox/runner.h"

extern char** environ;

namespace {

struct Tone {
    double frequency; // Hz
    double length_ms;
};

struct Program {
    const char* name;
    std::vector<Tone> played; // the table with the 75 ms minimum applied
};

const Program kPrograms[] = {
    {"tonea", {{523, 75}, {392, 75}, {440, 75}}},
    {"toneb", {{784, 250}, {392, 250}}},
};

// The clock's resolution on DOS is one timer tick; a tone may run late by less.
constexpr double kLateMs = 55;

// Runs a shell command: its standard output, and its exit code in *exit_code.
std::string shell(const std::string& command, int* exit_code = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int status = pclose(p);
    if (exit_code)
        *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string sox(const std::string& args) {
    return shell("sox " + args + " 2>/dev/null");
}

// The samples of a mono file as sox decodes them (-1.0 to 1.0).
std::vector<double> decode(const std::string& wav) {
    std::vector<double> samples;
    std::string text = sox("'" + wav + "' -t dat -");
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        double t, v;
        if (line[0] != ';' && std::sscanf(line.c_str(), "%lf %lf", &t, &v) == 2)
            samples.push_back(v);
    }
    return samples;
}

// Cuts the samples into tones: runs of one sign are half periods, a tone is a
// stretch of half periods of one length (within a sample), silence separates.
// The odd half period where one tone meets the next is left out.
std::vector<Tone> measure(const std::vector<double>& samples, double rate) {
    struct Run {
        int sign;
        size_t length;
    };
    std::vector<Run> runs;
    for (double s : samples) {
        int sign = s > 0 ? 1 : s < 0 ? -1 : 0;
        if (!runs.empty() && runs.back().sign == sign)
            ++runs.back().length;
        else
            runs.push_back({sign, 1});
    }
    std::vector<Tone> tones;
    size_t i = 0;
    while (i < runs.size()) {
        size_t first = i, samples_in = 0, halves = 0;
        while (i < runs.size() && runs[i].sign != 0 &&
               std::abs(double(runs[i].length) - double(runs[first].length)) <= 1.5) {
            samples_in += runs[i].length;
            ++halves;
            ++i;
        }
        if (halves == 0)
            ++i; // silence or a lone boundary half period
        else if (halves >= 3)
            tones.push_back({rate * halves / (2.0 * samples_in), 1000.0 * samples_in / rate});
    }
    return tones;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        out.push_back(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

blackbox::Result run_on(const char* program, const std::string& machine) {
    blackbox::Run job;
    job.program = program;
    job.machine = machine;
    return blackbox::run(job);
}

// Starts a program on a machine directory, the three signals at their default.
pid_t start(const std::string& program, const std::string& machine) {
    std::vector<std::string> env = {"FWKIT_MACHINE=" + machine};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("FWKIT_MACHINE=", 0) != 0)
            env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = blackbox::program_path(program);
    char* argv[] = {path.data(), nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, &attr, argv, envp.data()) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attr);
    return pid;
}

} // namespace

TEST(Tones, PortTraceIsTheTableAndNothingIsPrinted) {
    for (const Program& p : kPrograms) {
        blackbox::TempDir machine;
        blackbox::Result r = run_on(p.name, machine.path);
        EXPECT_EQ(r.exit_code, 0) << p.name;
        EXPECT_EQ(r.out, "") << p.name;
        EXPECT_EQ(r.err, "") << p.name;
        EXPECT_EQ(blackbox::read_file(machine.path + "/ports.log"),
                  blackbox::read_file(blackbox::source_path("tones/tests/testdata/") + p.name +
                                      ".ports.log"))
            << p.name;
    }
}

TEST(Tones, SpeakerWavHoldsEachToneAtItsFrequencyForItsLength) {
    for (const Program& p : kPrograms) {
        blackbox::TempDir machine;
        blackbox::Result r = run_on(p.name, machine.path);
        ASSERT_EQ(r.exit_code, 0) << p.name;
        std::string wav = machine.path + "/speaker.wav";
        ASSERT_EQ(sox("--i -c '" + wav + "'"), "1\n") << p.name;
        ASSERT_EQ(sox("--i -b '" + wav + "'"), "16\n") << p.name;
        ASSERT_EQ(sox("--i -e '" + wav + "'"), "Signed Integer PCM\n") << p.name;
        double rate = std::atof(sox("--i -r '" + wav + "'").c_str());
        ASSERT_GT(rate, 0) << p.name;

        std::vector<Tone> heard = measure(decode(wav), rate);
        ASSERT_EQ(heard.size(), p.played.size()) << p.name;
        for (size_t i = 0; i < heard.size(); ++i) {
            const Tone& want = p.played[i];
            EXPECT_NEAR(heard[i].frequency, want.frequency, want.frequency * 0.005)
                << p.name << " tone " << i;
            // Cutting the tones apart costs each up to a half period at either end.
            double period_ms = 1000 / want.frequency;
            EXPECT_GE(heard[i].length_ms, want.length_ms - period_ms) << p.name << " tone " << i;
            EXPECT_LT(heard[i].length_ms, want.length_ms + kLateMs) << p.name << " tone " << i;
        }
    }
}

TEST(Tones, InterruptedToneLeavesSpeakerSilenced) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        blackbox::TempDir machine;
        std::string log = machine.path + "/ports.log";
        pid_t pid = start("toneb", machine.path);
        ASSERT_GT(pid, 0);
        // Into the first tone: the speaker is on once 61h has been written with
        // bits 0 and 1 set.
        for (int waited = 0; waited < 5000; waited += 5) {
            if (blackbox::read_file(log).find("out8 0061 33") != std::string::npos)
                break;
            usleep(5000);
        }
        usleep(50000);
        kill(pid, sig);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig;

        std::vector<std::string> trace = lines(blackbox::read_file(log));
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back(), "out8 0061 30") << "signal " << sig;
        // speaker.wav is whole and ends with the cut tone.
        double seconds = std::atof(sox("--i -D '" + machine.path + "/speaker.wav'").c_str());
        EXPECT_GT(seconds, 0.04) << "signal " << sig;
        EXPECT_LT(seconds, 0.5) << "signal " << sig;
    }
}

TEST(Tones, UpgradeScriptEndsWithTheSignalOfItsOutcome) {
    // The script's last port accesses are the tone's: tonea after a decision,
    // toneb when it stops (here: flashinv finds no environment block).
    struct Case {
        bool flashinv_fails;
        int exit_code;
        const char* signal;
    };
    for (const Case& c : {Case{false, 0, "tonea"}, Case{true, 1, "toneb"}}) {
        blackbox::TempDir bin;
        for (const auto& prog : std::filesystem::directory_iterator(FWKIT_BIN_DIR))
            std::filesystem::create_symlink(prog.path(), std::filesystem::path(bin.path) /
                                                             prog.path().filename());
        if (c.flashinv_fails) {
            std::filesystem::remove(bin.path + "/flashinv");
            blackbox::write_file(bin.path + "/flashinv", "#!/bin/sh\nexit 4\n");
            std::filesystem::permissions(bin.path + "/flashinv", std::filesystem::perms::owner_all);
        }
        int exit_code = -1;
        std::string out = shell("FWKIT_KEEP=1 FWKIT_BIN='" + bin.path + "' '" +
                                    blackbox::source_path("examples/upgrade.sh") + "' 2>&1",
                                &exit_code);
        EXPECT_EQ(exit_code, c.exit_code) << out;

        const std::string kept = "(machine directory kept: ";
        size_t at = out.rfind(kept);
        ASSERT_NE(at, std::string::npos) << out;
        std::string machine = out.substr(at + kept.size(), out.find(')', at) - at - kept.size());
        std::string log = blackbox::read_file(machine + "/ports.log");
        std::filesystem::remove_all(std::filesystem::path(machine).parent_path());
        std::string trace = blackbox::read_file(blackbox::source_path("tones/tests/testdata/") +
                                                c.signal + ".ports.log");
        ASSERT_GE(log.size(), trace.size()) << c.signal;
        EXPECT_EQ(log.substr(log.size() - trace.size()), trace) << c.signal;
    }
}
