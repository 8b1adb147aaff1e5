// SPDX-License-Identifier: MIT
// cpustep's exit code is the low byte of the machine's processor signature.
#include <gtest/gtest.h>

#include "tests/blackbox/runner.h"

namespace {

TEST(Cpustep, ExitCodeIsModelAndStepping) {
    struct Case {
        std::string cpuid;
        std::vector<std::string> args;
        int exit_code;
        std::string err = "";
    } cases[] = {
        {"0652", {}, 0x52},
        {"0683", {}, 0x83},
        {"0F83", {}, 0x83},     // another family, same model and stepping
        {"3683", {}, 0x83},     // processor type bits do not enter it
        {"10652", {}, 0x52},    // nor the extended model
        {"F000C652", {}, 0x52}, // nor the reserved bits
        {"0600", {}, 0},
        {"0", {}, 0},
        {" 0x0652 \n\n", {}, 0x52},
        {"FFFFFFFF", {}, 0xFF},
        {std::string(100, '0') + "652", {}, 0x52}, // leading zeros, however many
        // Arguments change nothing; the host names each.
        {"0652",
         {"-H", "anything"},
         0x52,
         "cpustep: -H: is an extra argument (none is taken); it is ignored\n"
         "cpustep: anything: is an extra argument (none is taken); it is ignored\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpuid);
        blackbox::TempDir machine;
        blackbox::write_file(machine.path + "/cpuid", c.cpuid + "\n");
        blackbox::Run run;
        run.program = "cpustep";
        run.args = c.args;
        run.machine = machine.path;
        blackbox::Result r = blackbox::run(run);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

// Text that is not one hexadecimal number of at most 32 bits is not a
// signature: it reads as 0 (exit code 0), and the host build says so.
TEST(Cpustep, TextThatIsNotASignatureReadsAsZero) {
    for (const char* text :
         {"10000000000000000652", "100000000", "", "0x", "xyz", "0652 0683", "-652", "06 52"}) {
        SCOPED_TRACE(text);
        blackbox::TempDir machine;
        blackbox::write_file(machine.path + "/cpuid", text);
        blackbox::Run run;
        run.program = "cpustep";
        run.machine = machine.path;
        blackbox::Result r = blackbox::run(run);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "cpustep: " + machine.path +
                             "/cpuid: is not a processor signature (one hexadecimal number up to "
                             "FFFFFFFF); it reads as 0\n");
    }
}

} // namespace
