// SPDX-License-Identifier: MIT
// Black-box runs of the built programs, the way the upgrade batch file runs
// them: arguments, the program's own environment, standard input, files in the
// working directory, the parent's environment block (FWKIT_ENVBLK) and the
// machine directory (FWKIT_MACHINE). A result holds the exit code, the bytes of
// standard output and standard error, and the block file as the run left it.
#ifndef FWKIT_TESTS_BLACKBOX_RUNNER_H
#define FWKIT_TESTS_BLACKBOX_RUNNER_H

#include <sys/resource.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace blackbox {

// A resource limit (setrlimit) lowered for a run.
struct ResourceLimit {
    int resource = -1; // RLIMIT_FSIZE, RLIMIT_AS, ...; -1: none
    rlim_t value = 0;
};

struct Run {
    std::string program;           // "filever"
    std::vector<std::string> args; // argv[1..]
    std::vector<std::string> env;  // "NAME=value", the own environment
    std::string stdin_data;        // standard input bytes
    std::string stdin_path;        // or a file opened as stdin: a tty
    std::string stdout_path;       // a file opened as stdout (/dev/full); out is then ""
    std::vector<std::pair<std::string, std::string>> files; // name, bytes: put in the working dir
    bool with_envblk = false;                               // set FWKIT_ENVBLK to a block file
    std::string envblk;                                     // its initial bytes
    std::string machine;                                    // FWKIT_MACHINE ("" none)
    int timeout_seconds = 60;
    // Run as user and group nobody when the tests run as root, so that file
    // permissions hold as they do for a user (the run's files become nobody's).
    // The program then starts from a copy that nobody may reach wherever the
    // checkout is.
    bool unprivileged = false;
    // A limit for the program. SIGXFSZ is at its default in every run, as in
    // a user's shell, so a program that does not ignore it dies of a write
    // beyond RLIMIT_FSIZE.
    ResourceLimit limit;
    // A command that the program runs under (its first word a path), for
    // instance strace with a fault to inject: {"/usr/bin/strace", "-e", ...}.
    std::vector<std::string> wrapper;
    // Called with the working directory once the files are in it and before
    // they become nobody's: to set their modes, make directories, ...
    std::function<void(const std::string& dir)> prepare;
};

struct TempDir;

struct Result {
    int exit_code = -1;  // -1 when the program did not exit normally
    int term_signal = 0; // the signal that ended it, if any
    bool timed_out = false;
    std::string out, err;
    std::string envblk; // the block file's bytes after the run
    bool envblk_exists = false;
    std::string dir; // the working directory of the run
    std::shared_ptr<TempDir> keep;

    std::string file(const std::string& name) const; // a file of the working dir ("" if absent)
    bool has_file(const std::string& name) const;
};

Result run(const Run& job);

// Why no pseudo-terminal can be had here (no /dev/pts in a chroot or a
// container), for GTEST_SKIP; empty when one can.
std::string no_pseudo_terminal_reason();

// Path of a built program (build/<preset>/bin/NAME).
std::string program_path(const std::string& name);
// Path below the source tree, e.g. source_path("examples/machine").
std::string source_path(const std::string& relative);

// An environment block of `size` bytes: the entries, each NUL-terminated, the
// closing NUL, then `fill` up to the end.
std::string block(std::initializer_list<std::string> entries, size_t size, char fill = '\0');
// The NAME=value entries of a block, up to its closing empty string.
std::vector<std::string> entries(const std::string& block);

std::string read_file(const std::string& path);
// The same for a file of this user that a test made unreadable (mode 0200):
// its mode opened for the read and put back, as a user who runs the tests
// without root needs (root reads it anyway).
std::string read_file_whatever_its_mode(const std::string& path);

// text with every `from` replaced by `to`, left to right.
std::string replace_all(std::string text, const std::string& from, const std::string& to);
void write_file(const std::string& path, const std::string& bytes);

// A fresh directory that is removed with the last copy of the pointer.
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

} // namespace blackbox

#endif
