// SPDX-License-Identifier: MIT
// Start-up time of programs against /bin/true, measured alike for all:
// posix_spawn with standard streams on /dev/null, then the time until the
// program has ended, or, for a program given with @FIFO, until it writes its
// first line to FIFO, after which it is killed: FIFO is the ports.log of the
// machine directory it runs with (FWKIT_MACHINE = FIFO's directory), so this
// is the tone programs' first port access, at the start of their tone. Runs are
// interleaved across the programs so that a slow moment hits all of them.
//   start_time RUNS "PATH [ARG]"[@FIFO]...  (the first program is the baseline)
// Prints per program the median and mean in microseconds and the median's
// ratio to the baseline's.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

double now_us() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

struct Program {
    std::string path, arg, fifo, label;
    std::vector<char*> env;
    std::vector<double> times;
};

double run_once(const Program& p) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    std::vector<char*> argv = {const_cast<char*>(p.path.c_str())};
    if (!p.arg.empty())
        argv.push_back(const_cast<char*>(p.arg.c_str()));
    argv.push_back(nullptr);
    // The reader is there before the program starts, so that its open of the
    // log, which never waits for a reader, finds one.
    const int fifo = p.fifo.empty() ? -1 : open(p.fifo.c_str(), O_RDONLY | O_NONBLOCK);
    const double t0 = now_us();
    pid_t pid;
    if (posix_spawn(&pid, p.path.c_str(), &actions, nullptr, argv.data(),
                    const_cast<char**>(p.env.data())) != 0) {
        std::perror(p.path.c_str());
        std::exit(2);
    }
    double t1;
    if (!p.fifo.empty()) {
        // Readable once the program has written its first port access.
        pollfd ready = {fifo, POLLIN, 0};
        poll(&ready, 1, 5000);
        t1 = now_us();
        kill(pid, SIGKILL);
        if (fifo >= 0)
            close(fifo);
        waitpid(pid, nullptr, 0);
    } else {
        waitpid(pid, nullptr, 0);
        t1 = now_us();
    }
    posix_spawn_file_actions_destroy(&actions);
    return t1 - t0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: start_time RUNS PROGRAM[@FIFO]...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        Program p;
        const std::string entry = argv[i];
        const size_t at = entry.find('@');
        const std::string command = entry.substr(0, at);
        const size_t blank = command.find(' ');
        p.path = command.substr(0, blank);
        if (blank != std::string::npos)
            p.arg = command.substr(blank + 1);
        p.label = p.path.substr(p.path.find_last_of('/') + 1);
        if (!p.arg.empty())
            p.label += " " + p.arg;
        static std::vector<std::string> machines; // kept alive for env
        machines.reserve(argc);
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("FWKIT_MACHINE=", 0) != 0 || at == std::string::npos)
                p.env.push_back(*e);
        if (at != std::string::npos) {
            p.fifo = entry.substr(at + 1);
            machines.push_back("FWKIT_MACHINE=" + p.fifo.substr(0, p.fifo.find_last_of('/')));
            p.env.push_back(const_cast<char*>(machines.back().c_str()));
        }
        p.env.push_back(nullptr);
        programs.push_back(p);
    }
    for (int r = 0; r < runs + 20; ++r) // the first 20 rounds warm the caches
        for (Program& p : programs) {
            const double t = run_once(p);
            if (r >= 20)
                p.times.push_back(t);
        }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double base = median(programs[0].times);
    std::printf("| program | median us | mean us | median / %s |\n|---|---|---|---|\n",
                programs[0].label.c_str());
    for (const Program& p : programs) {
        double sum = 0;
        for (double t : p.times)
            sum += t;
        std::printf("| %s%s | %.0f | %.0f | %.2f |\n", p.label.c_str(),
                    p.fifo.empty() ? "" : " (to its first port access)", median(p.times),
                    sum / p.times.size(), median(p.times) / base);
    }
    return 0;
}
