// SPDX-License-Identifier: MIT
// The system calls of one INPUT of a small file, made in a loop of their
// own: the part of imgbuild's INPUT statement that no script statement can
// go below.
//   input_floor FILE COUNT
// Prints microseconds per INPUT for the calls imgbuild makes (open, two
// fstat, two lseek, read, close) and for the fewest that do the job (open,
// fstat, read, close).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
double per_call_us(const char* path, long count, bool as_imgbuild) {
    char bytes[64];
    struct stat st;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
        const int fd = open(path, O_RDONLY);
        if (fd < 0)
            std::exit(2);
        fstat(fd, &st);
        if (as_imgbuild) {
            fstat(fd, &st);
            lseek(fd, st.st_size, SEEK_SET);
            lseek(fd, 0, SEEK_SET);
        }
        if (read(fd, bytes, sizeof bytes) < 0)
            std::exit(2);
        close(fd);
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / static_cast<double>(count);
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const long count = std::atol(argv[2]);
    std::printf("%.3f %.3f\n", per_call_us(argv[1], count, true),
                per_call_us(argv[1], count, false));
    return 0;
}
