// SPDX-License-Identifier: MIT
// Replacements that end abnormally or meet a failing call, for each user of
// the host's one file replacement (imgbuild's OUTPUT, the block file,
// nvram.bin): a signal while the new file exists removes it before the
// program ends by the signal; a create that fails leaves no file; a failed
// fchmod or fstatat fails the run; a new file that cannot be removed after a
// failure is named. Faults and signals are injected with strace.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/blackbox/runner.h"
#include "tests/case_name.h"
#include "ucload/tests/ucload_machine.h"

namespace {

namespace fs = std::filesystem;

const char kStrace[] = "/usr/bin/strace";

// The names in dir (ports.log, the port model's record, aside).
std::set<std::string> names_in(const std::string& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.path().filename() != "ports.log")
            names.insert(e.path().filename().string());
    return names;
}

// One writer's job on files of a directory of the test's own: `target`
// holds `old` before the run and `done` after a run that completes.
struct Writer {
    const char* name;
    std::function<blackbox::Run(const std::string& dir)> job;
    const char* target; // in dir
    std::string old, done;
};

std::vector<Writer> writers() {
    return {
        {"imgbuild",
         [](const std::string& dir) {
             blackbox::Run run;
             run.program = "imgbuild";
             run.stdin_data = "BUFFER 0 4\nMOV 0 WORD 0x4241\nOUTPUT \"" + dir + "/out.bin\"\n";
             return run;
         },
         "out.bin", "OLD", std::string("AB\0\0", 4)},
        {"fwkit-envblk",
         [](const std::string& dir) {
             blackbox::Run run;
             run.program = "fwkit-envblk";
             run.args = {"set", "A", "1"};
             run.env = {"FWKIT_ENVBLK=" + dir + "/blk"};
             return run;
         },
         "blk", blackbox::block({"B=2"}, 64), blackbox::block({"B=2", "A=1"}, 64)},
        {"ucload",
         [](const std::string& dir) {
             write_machine(dir, "0652");
             return ucload_run({}, dir, {{"ZOK.BIN", kUpdate}});
         },
         "nvram.bin", kOther + kOlder, kOther + kUpdate},
    };
}

// A fresh directory with the writer's old target.
struct Scene {
    blackbox::TempDir dir;
    explicit Scene(const Writer& w, int mode = 0644) {
        const std::string path = dir.path + "/" + w.target;
        blackbox::write_file(path, w.old);
        chmod(path.c_str(), static_cast<mode_t>(mode));
    }
    std::string target(const Writer& w) const { return dir.path + "/" + w.target; }
};

std::string skip_reason() {
    return access(kStrace, X_OK) == 0 ? "" : "strace is not installed (scripts/setup-deps)";
}

// A writer's name as a part of a test's name: letters, digits, underscores.
std::string name_part(const char* name) {
    std::string part = name;
    for (char& c : part)
        if (c == '-')
            c = '_';
    return part;
}

struct SignalCase {
    std::string name;
    size_t writer; // in writers()
    int sig;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<SignalCase> signal_cases() {
    std::vector<SignalCase> cases;
    const std::vector<Writer> all = writers();
    for (size_t i = 0; i < all.size(); ++i)
        for (int sig : {SIGINT, SIGTERM, SIGHUP})
            cases.push_back({name_part(all[i].name) + "_" + sigabbrev_np(sig), i, sig});
    return cases;
}

class ASignal : public testing::TestWithParam<SignalCase> {};

TEST_P(ASignal, RemovesTheNewFileAndEndsTheProgram) {
    if (const std::string why = skip_reason(); !why.empty())
        GTEST_SKIP() << why;
    const Writer w = writers()[GetParam().writer];
    const int sig = GetParam().sig;
    Scene s(w);
    blackbox::Run run = w.job(s.dir.path);
    const std::set<std::string> before = names_in(s.dir.path);
    // The new file exists and is written when it is synced.
    run.wrapper = {kStrace, "-qq",
                   "-o",    "/dev/null",
                   "-e",    "inject=fsync:signal=" + std::string(sigabbrev_np(sig)) + ":when=1"};
    blackbox::Result r = blackbox::run(run);
    EXPECT_EQ(r.term_signal, sig);
    EXPECT_EQ(blackbox::read_file(s.target(w)), w.old);
    EXPECT_EQ(names_in(s.dir.path), before) << "a new file is left behind";
    // Nothing in the way of the next run.
    run.wrapper.clear();
    r = blackbox::run(run);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(blackbox::read_file(s.target(w)), w.done);
}

INSTANTIATE_TEST_SUITE_P(InterruptedReplacement, ASignal, testing::ValuesIn(signal_cases()),
                         case_name<SignalCase>);

// The index (from 1) of the fstatat of the target's name that the
// replacement makes before it creates its new file.
int replacement_fstatat(blackbox::Run run, const std::string& name) {
    // Beside the scene, not in it, and apart from the cases that run alongside.
    const blackbox::TempDir apart;
    const std::string trace = apart.path + "/trace.txt";
    run.wrapper = {kStrace, "-qq", "-o", trace, "-e", "trace=newfstatat,openat"};
    blackbox::run(run);
    std::ifstream in(trace);
    int count = 0, last = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("openat(", 0) == 0 && line.find("O_EXCL") != std::string::npos)
            break;
        if (line.rfind("newfstatat(", 0) == 0 && ++count &&
            line.find("\"" + name + "\"") != std::string::npos)
            last = count;
    }
    return last;
}

struct Fault {
    const char* what;
    std::vector<std::string> inject; // strace -e arguments; "WHEN": the fstatat's index
    const char* told;                // in the line on standard error
};

const Fault kFaults[] = {
    {"fchmod_fails",
     {"inject=fchmod:error=EIO"},
     ": the new file cannot be given the old one's permissions: Input/output error\n"},
    {"fstatat_of_the_old_file_fails",
     {"inject=newfstatat:error=EIO:when=WHEN"},
     ": cannot be examined: Input/output error\n"},
    {"the_write_and_then_the_removal_fail",
     {"inject=write:error=ENOSPC:when=1", "inject=unlinkat:error=EIO"},
     ": the new file cannot be removed after the failure: Input/output error; it is left "
     "behind\n"},
};

struct FaultCase {
    std::string name;
    size_t writer; // in writers()
    const Fault* fault;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<FaultCase> fault_cases() {
    std::vector<FaultCase> cases;
    const std::vector<Writer> all = writers();
    for (size_t i = 0; i < all.size(); ++i) {
        if (std::string(all[i].name) == "ucload")
            continue; // its write-back is the block's (LockedFile)
        for (const Fault& f : kFaults)
            cases.push_back({name_part(all[i].name) + "_" + f.what, i, &f});
    }
    return cases;
}

class AFailedCall : public testing::TestWithParam<FaultCase> {};

TEST_P(AFailedCall, IsToldAndFailsTheRun) {
    if (const std::string why = skip_reason(); !why.empty())
        GTEST_SKIP() << why;
    const Writer w = writers()[GetParam().writer];
    const Fault& f = *GetParam().fault;
    Scene s(w, 0600);
    blackbox::Run run = w.job(s.dir.path);
    const std::set<std::string> before = names_in(s.dir.path);
    const int when = replacement_fstatat(run, w.target);
    blackbox::write_file(s.target(w), w.old); // that run replaced it
    chmod(s.target(w).c_str(), 0600);
    run.wrapper = {kStrace, "-qq", "-o", "/dev/null"};
    for (const std::string& inject : f.inject) {
        run.wrapper.push_back("-e");
        run.wrapper.push_back(blackbox::replace_all(inject, "WHEN", std::to_string(when)));
    }
    blackbox::Result r = blackbox::run(run);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find(f.told), std::string::npos) << r.err;
    EXPECT_EQ(blackbox::read_file(s.target(w)), w.old);
    struct stat st;
    ASSERT_EQ(stat(s.target(w).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Only a new file that could not be removed stays, and the line names it.
    for (const std::string& name : names_in(s.dir.path)) {
        if (!before.count(name)) {
            EXPECT_NE(r.err.find("/" + name + ":"), std::string::npos)
                << name << " is left without a word";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(InterruptedReplacement, AFailedCall, testing::ValuesIn(fault_cases()),
                         case_name<FaultCase>);

TEST(InterruptedReplacement, ACreateThatFailsLeavesNoFile) {
    blackbox::TempDir dir;
    const std::string block = dir.path + "/blk";
    blackbox::Run run;
    run.program = "fwkit-envblk";
    run.env = {"FWKIT_ENVBLK=" + block};
    run.args = {"create", "1024"};
    run.limit = {RLIMIT_FSIZE, 512};
    blackbox::Result r = blackbox::run(run);
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_EQ(r.err, "fwkit-envblk: FWKIT_ENVBLK=" + block +
                         ": cannot be written to the end: File too large\n");
    EXPECT_TRUE(fs::is_empty(dir.path)) << "a file is left behind";
    // Done, the new block is its owner's alone (less the umask).
    run.limit = {};
    r = blackbox::run(run);
    EXPECT_EQ(r.exit_code, 0);
    struct stat st;
    ASSERT_EQ(stat(block.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 1024);
}

} // namespace
