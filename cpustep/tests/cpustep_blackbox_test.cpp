// SPDX-License-Identifier: MIT
// cpustep's exit code is the low byte of the machine's processor signature.
#include <gtest/gtest.h>

#include "tests/blackbox/runner.h"
#include "tests/case_name.h"

namespace {

// Runs cpustep against a temporary machine directory whose cpuid file holds the text under test,
// then checks the exit code, standard output and standard error together. One table holds texts
// that read as a signature, with the exit code for each; the other holds texts that do not, which
// must give 0 and a warning naming the file. The file is written before the run, because the
// program takes its signature from there.
struct SignatureCase {
    std::string name;
    std::string cpuid;
    std::vector<std::string> args;
    int exit_code;
    std::string err = "";
};

void PrintTo(const SignatureCase& c, std::ostream* os) {
    *os << c.name;
}

// Only the last two hexadecimal digits decide the result: 10652 gives 52h, model 5 and stepping 2,
// whatever the bits above them hold.
const SignatureCase kSignatures[] = {
    {"p6_0652", "0652", {}, 0x52},
    {"p6_0683", "0683", {}, 0x83},
    {"another_family", "0F83", {}, 0x83}, // same model and stepping
    {"processor_type_bits", "3683", {}, 0x83},
    {"extended_model", "10652", {}, 0x52},
    {"reserved_bits", "F000C652", {}, 0x52},
    {"stepping_0", "0600", {}, 0},
    {"zero", "0", {}, 0},
    {"spaces_prefix_and_newlines", " 0x0652 \n\n", {}, 0x52},
    {"all_bits", "FFFFFFFF", {}, 0xFF},
    {"hundred_leading_zeros", std::string(100, '0') + "652", {}, 0x52},
    // Arguments change nothing; the host names each.
    {"arguments_ignored",
     "0652",
     {"-H", "anything"},
     0x52,
     "cpustep: -H: is an extra argument (none is taken); it is ignored\n"
     "cpustep: anything: is an extra argument (none is taken); it is ignored\n"},
};

class ExitCode : public testing::TestWithParam<SignatureCase> {};

TEST_P(ExitCode, IsModelAndStepping) {
    const SignatureCase& c = GetParam();
    blackbox::TempDir machine;
    blackbox::write_file(machine.path + "/cpuid", c.cpuid + "\n");
    blackbox::Run run;
    run.program = "cpustep";
    run.args = c.args;
    run.machine = machine.path;
    blackbox::Result r = blackbox::run(run);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, "");
    // Tells a real signature of 0 from unreadable text, which also exits with 0 but warns.
    EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(Cpustep, ExitCode, testing::ValuesIn(kSignatures),
                         case_name<SignatureCase>);

// Text that is not one hexadecimal number of at most 32 bits is not a
// signature: it reads as 0 (exit code 0), and the host build says so.
struct NotASignatureCase {
    std::string name;
    std::string text;
};

void PrintTo(const NotASignatureCase& c, std::ostream* os) {
    *os << c.name;
}

// 100000000 is 2^32, one above the largest value accepted. The twenty-digit text ends in 0652, so
// a reader that kept just the low 32 bits would exit with 52h instead of 0.
const NotASignatureCase kNotSignatures[] = {
    {"wider_than_32_bits_by_zeros", "10000000000000000652"},
    {"wider_than_32_bits", "100000000"},
    {"empty", ""},
    {"prefix_alone", "0x"},
    {"letters", "xyz"},
    {"two_numbers", "0652 0683"},
    {"negative", "-652"},
    {"space_inside", "06 52"},
};

class NotASignature : public testing::TestWithParam<NotASignatureCase> {};

TEST_P(NotASignature, ReadsAsZero) {
    blackbox::TempDir machine;
    // Written as it stands, with no newline added, so the file holds exactly the case's text.
    blackbox::write_file(machine.path + "/cpuid", GetParam().text);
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

INSTANTIATE_TEST_SUITE_P(Cpustep, NotASignature, testing::ValuesIn(kNotSignatures),
                         case_name<NotASignatureCase>);

} // namespace
