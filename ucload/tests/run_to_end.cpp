// SPDX-License-Identifier: MIT
#include "ucload/tests/run_to_end.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/blackbox/runner.h"

namespace {

// Exit codes of the child that say "returned" and carry the result.
constexpr int kReturnedMark = 200;

} // namespace

Ending run_to_end(const std::function<int()>& piece) {
    blackbox::TempDir dir;
    const std::string out_path = dir.path + "/out", err_path = dir.path + "/err",
                      result_path = dir.path + "/result";
    // Text still buffered at the fork would exist in both processes and could be written twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!std::freopen(out_path.c_str(), "w", stdout) ||
            !std::freopen(err_path.c_str(), "w", stderr))
            _exit(127);
        int result = piece();
        std::fflush(nullptr);
        // The result file is written only when the piece came back, so its presence tells a return
        // from an exit, even one with code 200. It also carries 16 bits where an exit code has 8:
        // -1 arrives as 65535.
        if (FILE* f = std::fopen(result_path.c_str(), "w")) {
            std::fprintf(f, "%d", result & 0xFFFF);
            std::fclose(f);
        }
        // _exit skips the exit handlers and static destructors, which belong to the test process.
        _exit(kReturnedMark);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Ending e;
    e.out = blackbox::read_file(out_path);
    e.err = blackbox::read_file(err_path);
    const std::string result = blackbox::read_file(result_path);
    e.returned = !result.empty();
    // Without a result file the child's exit code counts, or -1 if a signal ended it.
    e.result =
        e.returned ? std::atoi(result.c_str()) : (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return e;
}

std::string stdout_of(const std::function<void()>& piece) {
    blackbox::TempDir dir;
    const std::string path = dir.path + "/out";
    std::fflush(stdout);
    // The descriptor is swapped, not the stream, so standard output can be put back. The flushes
    // on either side keep earlier text out of the file and the piece's text in it.
    const int saved = dup(fileno(stdout));
    FILE* capture = std::fopen(path.c_str(), "w");
    dup2(fileno(capture), fileno(stdout));
    std::fclose(capture);
    piece();
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    return blackbox::read_file(path);
}
