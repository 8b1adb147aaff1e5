// SPDX-License-Identifier: MIT
// Unit tests: pages lent to the host image buffer by files. A large fill
// reads as its pattern and a large INPUT as its file, stores stay in the
// buffer, and a program that writes or truncates a lent file waits until
// the buffer holds its own copy of every byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/image_buffer.h"
#include "tests/blackbox/runner.h"

namespace {

const uint32_t kWindow = 16 * 1024 * 1024;

// The one buffer of the process, and a model of what it must hold.
std::vector<uint8_t>& model() {
    static std::vector<uint8_t> bytes;
    if (bytes.empty()) {
        EXPECT_TRUE(image_buffer_create(kWindow));
        bytes.assign(kWindow, 0);
    }
    return bytes;
}

void fill(uint32_t offset, uint32_t count, uint32_t pattern, unsigned width) {
    std::vector<uint8_t>& bytes = model();
    ASSERT_TRUE(image_buffer_fill(offset, count, pattern, width));
    for (uint32_t i = 0; i < count; ++i)
        bytes[offset + i] = static_cast<uint8_t>(pattern >> (8 * (i % width)));
}

// The first offset in [from, to) where the buffer and the model differ, or to.
uint32_t first_difference(uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to; ++i)
        if (image_buffer_get(i) != model()[i])
            return i;
    return to;
}

// A file of the given bytes in a directory of its own.
struct TempFile {
    blackbox::TempDir dir;
    std::string path;
    explicit TempFile(const std::string& bytes) : path(dir.path + "/image.bin") {
        blackbox::write_file(path, bytes);
    }
    std::string bytes() const { return blackbox::read_file(path); }
};

std::string random_bytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(n, '\0');
    for (char& b : bytes)
        b = static_cast<char>(gen());
    return bytes;
}

bool mapped_by_process(const std::string& path) {
    return blackbox::read_file("/proc/self/maps").find(path) != std::string::npos;
}

// Reads the file from start on into the buffer at offset, as INPUT does
// (an EXE file's load module starts behind its header).
void input(const TempFile& file, uint32_t offset, long start = 0) {
    std::vector<uint8_t>& window = model();
    const std::string bytes = file.bytes();
    const size_t size = bytes.size() - static_cast<size_t>(start);
    FILE* in = std::fopen(file.path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(std::fseek(in, start, SEEK_SET), 0);
    ASSERT_EQ(image_buffer_read(in, offset, size), size);
    std::fclose(in);
    std::copy(bytes.begin() + start, bytes.end(), window.begin() + offset);
}

// Lending needs a read lease, which some file systems do not give.
bool leases_here(const TempFile& file) {
    const int fd = open(file.path.c_str(), O_RDONLY);
    const bool ok = fd >= 0 && fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

TEST(LentPages, LargeFillsReadAsTheirPatternAndEachStoreStaysInItsPage) {
    struct Fill {
        uint32_t offset, count, pattern;
        unsigned width;
    };
    // Past 2 MB, so that the pattern's file is mapped more than once; starts
    // and ends inside pages; one fill laid over another.
    const Fill fills[] = {
        {5, 5 * 1024 * 1024 + 6, 0xA1B2, 2},
        {6 * 1024 * 1024 + 3, 3 * 1024 * 1024, 0xFF, 1},
        {1024 * 1024 + 1, 3 * 1024 * 1024 + 4, 0xDEADBEEF, 4},
        {10 * 1024 * 1024, 64 * 1024, 0x00C3, 2},
    };
    for (const Fill& f : fills)
        fill(f.offset, f.count, f.pattern, f.width);
    EXPECT_EQ(first_difference(0, kWindow), kWindow);
    // Pages 2 MB apart share the pattern's one file; a store to one of them
    // must not show in the other.
    const uint32_t at = 6 * 1024 * 1024 + 4096 + 7;
    image_buffer_put(at, 0x11);
    model()[at] = 0x11;
    EXPECT_EQ(first_difference(at - 3 * 1024 * 1024, at + 3 * 1024 * 1024), at + 3 * 1024 * 1024);
}

TEST(LentPages, AnInputReadsAsItsFileAndStoresNeverReachTheFile) {
    const std::string bytes = random_bytes(3 * 1024 * 1024 + 100, 1);
    TempFile file(bytes);
    if (!leases_here(file))
        GTEST_SKIP() << "no read leases on the file system of " << file.dir.path;
    // Past a 512-byte header, so that a head and a tail are copied.
    input(file, 4096 * 5 + 512, 512);
    EXPECT_TRUE(mapped_by_process(file.path));
    fill(4096 * 5 + 1000, 1024 * 1024, 0x5A, 1); // over lent pages
    image_buffer_put(4096 * 100, 0x42);
    model()[4096 * 100] = 0x42;
    EXPECT_EQ(first_difference(0, kWindow), kWindow);
    EXPECT_TRUE(file.bytes() == bytes);
}

// A program that writes or truncates a lent file waits until the buffer has
// copied the file's pages, and then goes on: the buffer keeps the bytes that
// INPUT read. The lease's signal arrives even when the program started with
// it blocked.
TEST(LentPages, AWriterOfALentFileWaitsUntilTheBufferHasItsOwnCopy) {
    sigset_t sigio;
    sigemptyset(&sigio);
    sigaddset(&sigio, SIGIO);
    sigprocmask(SIG_BLOCK, &sigio, nullptr);
    const std::string bytes = random_bytes(2 * 1024 * 1024, 2);
    for (const bool truncate_only : {false, true}) {
        SCOPED_TRACE(truncate_only ? "truncate" : "open for writing");
        TempFile file(bytes);
        if (!leases_here(file))
            GTEST_SKIP() << "no read leases on the file system of " << file.dir.path;
        input(file, 0);
        ASSERT_TRUE(mapped_by_process(file.path));
        const pid_t child = fork();
        if (child == 0) {
            if (truncate_only)
                _exit(truncate(file.path.c_str(), 0) == 0 ? 0 : 1);
            const int fd = open(file.path.c_str(), O_WRONLY | O_TRUNC);
            const std::vector<uint8_t> zeros(bytes.size(), 0);
            _exit(fd >= 0 && write(fd, zeros.data(), zeros.size()) ==
                                 static_cast<ssize_t>(zeros.size())
                      ? 0
                      : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_NE(file.bytes(), bytes);
        EXPECT_EQ(first_difference(0, static_cast<uint32_t>(bytes.size())), bytes.size());
    }
}

// A file that a program has open for writing cannot be leased: it is read,
// and a later change to it does not reach the buffer.
TEST(LentPages, AFileOpenForWritingIsCopied) {
    const std::string bytes = random_bytes(1024 * 1024, 3);
    TempFile file(bytes);
    const int writer = open(file.path.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    input(file, 8 * 1024 * 1024);
    EXPECT_FALSE(mapped_by_process(file.path));
    const std::vector<uint8_t> zeros(4096, 0);
    ASSERT_EQ(pwrite(writer, zeros.data(), zeros.size(), 0), 4096);
    close(writer);
    EXPECT_EQ(first_difference(8 * 1024 * 1024, 9 * 1024 * 1024), 9u * 1024 * 1024);
}

} // namespace
