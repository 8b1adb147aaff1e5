// SPDX-License-Identifier: MIT
#include "imgbuild/tests/imgbuild_case.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace imgbuild_test {

const std::string kDirectory = "<directory>";

const std::string kBanner = "IMGBUILD  Revision:   1.4  \n";

std::string bytes_of(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

std::string alloc_lines(long size, unsigned long first, unsigned long last) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Allocating buffer of %ld bytes.\nBuffer corresponds to 0x%lx through 0x%lx.\n",
                  size, first, last);
    return text;
}

std::string fatal_on(int line, const std::string& message) {
    return "FATAL ERROR on line " + std::to_string(line) + ": " + message + "\n";
}

std::string cause(const std::string& path, const std::string& what, const std::string& reason) {
    return "imgbuild: " + path + ": " + what + ": " + reason + "\n";
}

std::string default_alloc() {
    return alloc_lines(131072, 0xE0000, 0xFFFFF);
}

void check(const Case& c) {
    SCOPED_TRACE(c.name);
    blackbox::Run job;
    job.program = "imgbuild";
    job.args = c.args;
    job.stdin_data = c.script;
    for (const auto& [name, bytes] : c.given)
        job.files.emplace_back(name, bytes);
    blackbox::Result r = blackbox::run(job);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, c.out);
    Files found;
    for (const auto& entry : std::filesystem::directory_iterator(r.dir))
        found[entry.path().filename().string()] = blackbox::read_file(entry.path().string());
    Files expected = c.given;
    for (const auto& [name, bytes] : c.files)
        expected[name] = bytes;
    for (const auto& [name, bytes] : expected) {
        auto it = found.find(name);
        if (it == found.end()) {
            ADD_FAILURE() << "missing file " << name;
            continue;
        }
        EXPECT_TRUE(it->second == bytes) << "file " << name << " differs: " << it->second.size()
                                         << " bytes, expected " << bytes.size();
    }
    if (c.only_these_files) {
        for (const auto& [name, bytes] : found)
            EXPECT_TRUE(expected.count(name)) << "unexpected file " << name;
    }
}

namespace {

// The user that root's runs drop to (nobody on Debian).
const uid_t kUnprivileged = 65534;

bool as_root() {
    return geteuid() == 0;
}

void give_away(const std::string& path) {
    if (as_root() && chown(path.c_str(), kUnprivileged, kUnprivileged) != 0)
        ADD_FAILURE() << "chown " << path;
}

Files listing(const std::string& dir) {
    Files found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        found[entry.path().filename().string()] =
            entry.is_directory() ? kDirectory : blackbox::read_file(entry.path().string());
    return found;
}

} // namespace

void check_in_dir(const DirCase& c) {
    SCOPED_TRACE(c.name);
    blackbox::TempDir tmp;
    chmod(tmp.path.c_str(), 0755);
    const std::string dir = tmp.path + "/work";
    std::filesystem::create_directory(dir);
    give_away(dir);
    for (const ModeFile& f : c.given) {
        const std::string path = dir + "/" + f.name;
        if (f.directory)
            std::filesystem::create_directory(path);
        else
            blackbox::write_file(path, f.bytes);
        chmod(path.c_str(), f.mode);
        give_away(path);
    }
    blackbox::write_file(tmp.path + "/script", c.script);
    const std::string out_path = tmp.path + "/out", err_path = tmp.path + "/err";
    const std::string prog = blackbox::program_path("imgbuild");
    pid_t pid = fork();
    if (pid == 0) {
        int in = open((tmp.path + "/script").c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (as_root() && (setgroups(0, nullptr) != 0 || setgid(kUnprivileged) != 0 ||
                          setuid(kUnprivileged) != 0))
            _exit(126);
        signal(SIGXFSZ, SIG_IGN);
        if (c.resource >= 0) {
            struct rlimit rl = {c.limit, c.limit};
            setrlimit(c.resource, &rl);
        }
        std::vector<char*> argv = {const_cast<char*>(prog.c_str())};
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(prog.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
    EXPECT_EQ(blackbox::read_file(err_path), c.err);
    EXPECT_EQ(blackbox::read_file(out_path), c.out);
    const Files found = listing(dir);
    for (const auto& [name, bytes] : c.files) {
        auto it = found.find(name);
        if (it == found.end())
            ADD_FAILURE() << "missing file " << name;
        else
            EXPECT_TRUE(it->second == bytes) << "file " << name << " differs: " << it->second.size()
                                             << " bytes, expected " << bytes.size();
    }
    for (const auto& [name, bytes] : found)
        EXPECT_TRUE(c.files.count(name)) << "unexpected file " << name;
}

} // namespace imgbuild_test
