// SPDX-License-Identifier: MIT
#include "tests/dos/dos_backend.h"

#include <gtest/gtest.h>

namespace cases {

// Queues every case that is not host-only as a step of one DOSBox session, runs the session once,
// then compares each step's output, exit code, environment and files with its case. The steps
// share one command interpreter, so each must clear the variables it sets. The pairs point into
// the table, which has to outlive the call.
void expect_on_dos(const std::vector<Case>& table, dosbox::Options options) {
    dosbox::Session s(options);
    std::vector<std::pair<const Case*, int>> steps;
    for (const Case& c : table) {
        if (c.where == Where::host_only)
            continue;
        int step = s.add_step();
        for (const File& f : c.files)
            s.put(step, f.name, f.bytes);
        s.put(step, "IN.TXT", c.stdin_data);
        std::vector<std::string> set = c.env;
        if (c.parent_env) {
            // Taken before the case's own variables are set, so that it holds only what the
            // session already had.
            s.line(step, "set > BASE.TXT");
            set.insert(set.end(), c.parent_before.begin(), c.parent_before.end());
        }
        for (const std::string& e : set)
            s.line(step, "set " + e);
        if (c.parent_env) {
            s.run_direct(step, dosbox::executable(c.program), c.args);
            s.line(step, "set > SET.TXT");
            set.insert(set.end(), c.parent_after.begin(), c.parent_after.end());
        } else {
            s.run_program(step, dosbox::executable(c.program), c.args);
        }
        // Cuts "MBPN=1234567SW" down to "set MBPN=", which removes the variable before the next
        // step.
        for (const std::string& e : set)
            s.line(step, "set " + e.substr(0, e.find('=') + 1));
        steps.emplace_back(&c, step);
    }
    EXPECT_TRUE(s.run()) << "DOSBox session timed out (a program hangs?) in " << s.root();
    for (const auto& [c, step] : steps) {
        SCOPED_TRACE("case " + c->name + " (" + s.dir(step) + ")");
        dosbox::StepResult r = s.result(step);
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.exit_code, c->exit_code);
        EXPECT_EQ(r.out, dos_text(c->out));
        if (c->err) {
            EXPECT_EQ(r.err, dos_text(*c->err));
        }
        if (c->parent_env) {
            // The parent_after entries must follow the base listing in exactly this order, as the
            // whole text is compared.
            std::string expected = s.file(step, "BASE.TXT");
            for (const std::string& e : c->parent_after)
                expected += e + "\r\n";
            EXPECT_EQ(s.file(step, "SET.TXT"), expected);
        }
        for (const std::string& name : c->absent_files)
            EXPECT_FALSE(s.has_file(step, name)) << name << " was left behind";
        for (const File& f : c->expect_files) {
            EXPECT_TRUE(s.has_file(step, f.name)) << f.name;
            EXPECT_TRUE(s.file(step, f.name) == f.bytes) << f.name << " differs";
        }
    }
}

} // namespace cases
