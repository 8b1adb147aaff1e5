// SPDX-License-Identifier: MIT
#include "tests/cases/host_backend.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/blackbox/runner.h"

namespace cases {

// Runs the case once, then checks with EXPECT macros, which do not stop the test, so one run shows
// every difference.
void expect_on_host(const Case& c) {
    blackbox::Run run;
    run.program = c.program;
    run.args = c.args;
    run.env = c.env;
    run.stdin_data = c.stdin_data;
    run.stdout_path = c.stdout_path;
    for (const File& f : c.files)
        run.files.emplace_back(f.name, f.bytes);
    if (c.parent_env) {
        std::string block;
        std::vector<std::string> entries = kBaseBlock;
        entries.insert(entries.end(), c.env.begin(), c.env.end());
        entries.insert(entries.end(), c.parent_before.begin(), c.parent_before.end());
        // Adding the char '\0' ends each entry with its NUL inside the block.
        for (const std::string& e : entries)
            block += e + '\0';
        // The zero fill also supplies the empty string that closes the list; entries beyond 1088
        // bytes would be cut off here.
        block.resize(kBaseBlockSize, '\0');
        run.with_envblk = true;
        run.envblk = block;
        // A child inherits its parent's variables, so these entries go into the program's own
        // environment too.
        run.env.insert(run.env.end(), c.parent_before.begin(), c.parent_before.end());
    }
    blackbox::Result r = blackbox::run(run);
    if (c.parent_env) {
        std::vector<std::string> after = blackbox::entries(r.envblk);
        // The min keeps the range inside the list when the run left fewer than two entries.
        std::vector<std::string> base(after.begin(),
                                      after.begin() + std::min(after.size(), kBaseBlock.size()));
        EXPECT_EQ(base, kBaseBlock);
        after.erase(after.begin(), after.begin() + base.size());
        EXPECT_EQ(after, c.parent_after);
    }
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    // An empty string still demands silence on standard error; only an unset value skips the
    // check.
    if (c.err) {
        EXPECT_EQ(r.err, *c.err);
    }
    for (const std::string& name : c.absent_files)
        EXPECT_FALSE(r.has_file(name)) << name << " was left behind";
    for (const File& f : c.expect_files) {
        EXPECT_TRUE(r.has_file(f.name)) << f.name;
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not its bytes.
        EXPECT_TRUE(r.file(f.name) == f.bytes) << f.name << " differs";
    }
}

std::vector<Case> host_cases(const std::vector<Case>& table) {
    std::vector<Case> out;
    for (const Case& c : table)
        if (c.where != Where::dos_only)
            out.push_back(c);
    return out;
}

} // namespace cases
