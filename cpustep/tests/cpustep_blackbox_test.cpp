// cpustep's exit code is the low byte of the machine's processor signature.
#include <gtest/gtest.h>

#include "tests/blackbox/runner.h"

namespace {

TEST(Cpustep, ExitCodeIsModelAndStepping) {
    struct Case {
        const char* cpuid;
        std::vector<std::string> args;
        int exit_code;
    } cases[] = {
        {"0652", {}, 0x52},
        {"0683", {}, 0x83},
        {"0F83", {}, 0x83},     // another family, same model and stepping
        {"3683", {}, 0x83},     // processor type bits do not enter it
        {"10652", {}, 0x52},    // nor the extended model
        {"F000C652", {}, 0x52}, // nor the reserved bits
        {"0600", {}, 0},
        {"0", {}, 0},
        {"0652", {"-H", "anything"}, 0x52}, // arguments change nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpuid);
        blackbox::TempDir machine;
        blackbox::write_file(machine.path + "/cpuid", std::string(c.cpuid) + "\n");
        blackbox::Run run;
        run.program = "cpustep";
        run.args = c.args;
        run.machine = machine.path;
        blackbox::Result r = blackbox::run(run);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
    }
}

} // namespace
