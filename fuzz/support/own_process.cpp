// SPDX-License-Identifier: MIT
#include "fuzz/support/own_process.h"

#include <sanitizer/common_interface_defs.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/support/check.h"

// The inline 8-bit counters of every instrumented module of the target: the
// linker's bounds of the section that -fsanitize=fuzzer fills.
extern "C" uint8_t __start___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
extern "C" uint8_t __stop___sancov_cntrs[] __attribute__((weak, visibility("hidden")));

namespace {

// The standard error that libFuzzer reports on, kept open.
int g_report_fd = -1;

size_t counter_bytes() {
    return __start___sancov_cntrs
               ? static_cast<size_t>(__stop___sancov_cntrs - __start___sancov_cntrs)
               : 0;
}

bool write_all(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

size_t read_all(int fd, uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

} // namespace

void own_process_prepare() {
    g_report_fd = fcntl(2, F_DUPFD_CLOEXEC, 3);
}

void run_in_own_process(const std::function<void()>& piece) {
    int channel[2];
    if (pipe(channel) != 0)
        std::abort();
    const pid_t child = fork();
    if (child < 0)
        std::abort();
    if (child == 0) {
        // A child left behind by a parent that ended (a timeout) ends too.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(channel[0]);
        // The sanitizers would otherwise report into a file named after the
        // child's process id once libFuzzer has closed standard error.
        if (g_report_fd >= 0)
            __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(g_report_fd)));
        piece();
        // The counters started as the parent's copy, so they are the run's
        // whole coverage. _exit: the parent's atexit work is not the child's.
        _exit(write_all(channel[1], __start___sancov_cntrs, counter_bytes()) ? 0 : 1);
    }
    close(channel[1]);
    std::vector<uint8_t> counters(counter_bytes());
    const size_t got = read_all(channel[0], counters.data(), counters.size());
    close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    fuzz_check(WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == counters.size(),
               "the run in its own process ends without a finding (its report is above)");
    if (!counters.empty())
        std::memcpy(__start___sancov_cntrs, counters.data(), counters.size());
}
