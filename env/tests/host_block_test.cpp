// SPDX-License-Identifier: MIT
// The working copy's life against the host binding: the block is the file
// named by FWKIT_ENVBLK; a block that cannot be had or written back is
// reported (a program then ends with code 4) and leaves the file as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "env/env.h"
#include "platform/parent_env.h"
#include "tests/blackbox/runner.h"

namespace {

using blackbox::block;
using blackbox::read_file;
using blackbox::write_file;

// What a program does with a failure: its text on standard error (where
// death tests look), then its exit code.
[[noreturn]] void end_with(EnvStatus status) {
    std::fprintf(stderr, "%s\n", env_status_text(status));
    std::exit(env_status_exit_code(status));
}

class HostBlock : public testing::Test {
  protected:
    blackbox::TempDir dir;
    std::string path = dir.path + "/envblk";
    EnvBlock env;
    void SetUp() override { setenv("FWKIT_ENVBLK", path.c_str(), 1); }
    void TearDown() override {
        unsetenv("FWKIT_ENVBLK");
        parent_env_release(env.bytes);
    }
    void get() { ASSERT_EQ(get_environment(&env), EnvStatus::ok); }
    void set(const char* name, const char* value) {
        ASSERT_EQ(set_env_var(&env, name, value), EnvStatus::ok);
    }
    void put() { ASSERT_EQ(put_environment(env), EnvStatus::ok); }
};

TEST_F(HostBlock, EditsReachTheFileOnlyAtTheWriteBack) {
    write_file(path, block({"A=1"}, 64, 'x'));
    get();
    EXPECT_EQ(env.size, 64);
    set("B", "2");
    EXPECT_EQ(read_file(path), block({"A=1"}, 64, 'x'));
    put();
    EXPECT_EQ(read_file(path), block({"A=1", "B=2"}, 64, 'x'));
    // A later fetch starts from the file's current content.
    get();
    delete_env_var(&env, "A");
    put();
    EXPECT_EQ(read_file(path), std::string("B=2\0\0=2\0\0", 9) + std::string(55, 'x'));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              1); // no temporary file left behind
}

TEST_F(HostBlock, SizesAtTheLimitsAreBlocks) {
    for (size_t size : {size_t(1), size_t(32768)}) {
        write_file(path, std::string(size, '\0'));
        get();
        EXPECT_EQ(env.size, size);
    }
}

TEST_F(HostBlock, ANameAsLongAsTheSystemAllowsIsWrittenBack) {
    const std::string long_path = dir.path + "/" + std::string(255, 'b');
    write_file(long_path, block({"A=1"}, 64));
    setenv("FWKIT_ENVBLK", long_path.c_str(), 1);
    get();
    set("B", "2");
    put();
    EXPECT_EQ(read_file(long_path), block({"A=1", "B=2"}, 64));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              1);
}

// A link (here a chain of two relative ones) stays as it is; its target gets
// the new block, replaced in its own directory, with its own mode.
TEST_F(HostBlock, ALinkStaysALinkAndItsTargetGetsTheNewBlock) {
    namespace fs = std::filesystem;
    fs::create_directory(dir.path + "/real");
    const std::string target = dir.path + "/real/block";
    write_file(target, block({"A=1"}, 64));
    fs::permissions(target, fs::perms(0604));
    fs::create_symlink("real/block", dir.path + "/link2");
    fs::create_symlink("link2", dir.path + "/link1");
    setenv("FWKIT_ENVBLK", (dir.path + "/link1").c_str(), 1);
    get();
    set("B", "2");
    put();
    EXPECT_TRUE(fs::is_symlink(dir.path + "/link1"));
    EXPECT_EQ(fs::read_symlink(dir.path + "/link1"), "link2");
    EXPECT_EQ(fs::read_symlink(dir.path + "/link2"), "real/block");
    EXPECT_EQ(read_file(target), block({"A=1", "B=2"}, 64));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0604));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path + "/real"), fs::directory_iterator()),
              1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 3);
}

// Each problem keeps the DOS build's message and exit code, and adds one line
// that names the variable or path, the rule broken and the system's reason.
TEST_F(HostBlock, NoUsableBlockIsNotFoundAndSaysWhy) {
    const struct {
        const char* what;
        bool set;
        const char* content; // nullptr: no file
        size_t size;
        std::string warning;
    } cases[] = {
        {"unset", false, nullptr, 0,
         "FWKIT_ENVBLK: is not set \\(it names the environment block file, 1 to 32768 bytes\\)"},
        {"missing", true, nullptr, 0,
         "FWKIT_ENVBLK=" + path + ": cannot be opened: No such file or directory"},
        {"empty", true, "", 0, "FWKIT_ENVBLK=" + path + ": holds 0 bytes, not 1 to 32768"},
        {"too_big", true, "", 32769,
         "FWKIT_ENVBLK=" + path + ": holds 32769 bytes, not 1 to 32768"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(path);
        if (c.content != nullptr)
            write_file(path, std::string(c.size, '\0'));
        if (!c.set)
            unsetenv("FWKIT_ENVBLK");
        EXPECT_EXIT(end_with(get_environment(&env)), testing::ExitedWithCode(4),
                    "^env_host_block_test: " + c.warning + "\nEnvironment segment not found\n$")
            << c.what;
        setenv("FWKIT_ENVBLK", path.c_str(), 1);
    }
}

TEST_F(HostBlock, FailedWriteBackIsReportedAndLeavesTheOldBlock) {
    write_file(path, block({"A=1"}, 32));
    get();
    set("B", "2");
    // The block's name now belongs to a directory: the replacement sees that
    // the name no longer holds the block it read, and renames nothing.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    write_file(path + "/keep", "old");
    EXPECT_EXIT(end_with(put_environment(env)), testing::ExitedWithCode(4),
                "^env_host_block_test: FWKIT_ENVBLK=" + path +
                    ": was changed by another program while it was being replaced\nCannot "
                    "write back environment block\n$");
    EXPECT_EQ(read_file(path + "/keep"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
