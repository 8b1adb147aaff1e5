// SPDX-License-Identifier: MIT
// Writers that run at the same time on one environment block or one
// nvram.bin take turns at their whole read-modify-write: no run's result is
// lost, and every run says what it did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/blackbox/runner.h"
#include "ucload/tests/ucload_machine.h"
#include "ucload/tests/update_record_builder.h"

namespace {

using namespace std::string_literals;

std::vector<blackbox::Result> run_all(const std::vector<blackbox::Run>& jobs) {
    std::vector<blackbox::Result> results(jobs.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < jobs.size(); ++i)
        threads.emplace_back([&, i] { results[i] = blackbox::run(jobs[i]); });
    for (std::thread& t : threads)
        t.join();
    return results;
}

TEST(ParallelRuns, TwentyFileverRunsOnOneBlockKeepEveryResult) {
    blackbox::TempDir dir;
    const std::string envblk = dir.path + "/envblk", image = dir.path + "/bios.bin";
    blackbox::write_file(envblk, blackbox::block({"PATH=C:\\"}, 4096));
    blackbox::write_file(image, "junk @(#)1.50\0"s);
    std::vector<blackbox::Run> jobs;
    std::vector<std::string> expected = {"PATH=C:\\"};
    for (int i = 0; i < 20; ++i) {
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "P%02d", i);
        blackbox::Run job;
        job.program = "filever";
        job.args = {std::string(prefix) + ":" + image};
        job.env = {"FWKIT_ENVBLK=" + envblk};
        jobs.push_back(job);
        expected.push_back(std::string(prefix) + "DVN=1.50");
        expected.push_back(std::string(prefix) + "RCMD=???");
    }
    for (const blackbox::Result& r : run_all(jobs)) {
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, "");
    }
    std::vector<std::string> got = blackbox::entries(blackbox::read_file(envblk));
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(blackbox::read_file(envblk).size(), 4096u);
}

// Forty loaders with forty revisions of this processor's update: whatever
// their order, the storage ends with the newest in one slot, the other slots
// untouched, and every run either wrote a newer revision than the one it found
// or was refused because a newer one was there.
TEST(ParallelRuns, LoadersOnOneStorageEndWithTheNewestRevision) {
    const std::string nvram = kOther + kEmpty + kEmpty;
    const UcloadMachine machine("0652", &nvram);
    std::vector<blackbox::Run> jobs;
    for (uint32_t i = 0; i < 40; ++i)
        jobs.push_back(
            ucload_run({}, machine.dir.path, {{"ZOK.BIN", update_record({0x0652, 0x20 + i})}}));
    int written = 0;
    for (const blackbox::Result& r : run_all(jobs)) {
        if (r.exit_code == 0) {
            EXPECT_EQ(r.out, "");
            ++written;
        } else {
            EXPECT_EQ(r.exit_code, 255);
            EXPECT_EQ(r.out, service_error(
                                 "The Same or more recent revision of the header already exists"));
        }
    }
    EXPECT_GE(written, 1);
    EXPECT_EQ(machine.nvram(), kOther + update_record({0x0652, 0x20 + 39}) + kEmpty);
}

} // namespace
