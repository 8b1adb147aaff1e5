// SPDX-License-Identifier: MIT
// ucload run as the upgrade batch file runs it, against machine directories
// whose nvram.bin stands for the BIOS's update storage.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/blackbox/runner.h"
#include "tests/case_name.h"
#include "tests/cases/usage_texts.h"
#include "ucload/tests/ucload_machine.h"
#include "ucload/tests/update_record_builder.h"

namespace {

using blackbox::Result;

const std::string& kUsage = usage_texts::kUcload;
const std::string kNoName = "ucload: '': is an empty file name: No such file or directory\n";

// One call of the service as the diagnostic port shows it.
std::string post(const char* status) {
    // With a two-digit status the result is 26 characters, two lines of 13; RefusedByTheBios cuts
    // the end of the log by that length.
    return std::string("out8 0080 80\nout8 0080 ") + status + "\n";
}

TEST(UcloadLoad, WritesTheRecordIntoThisProcessorsSlot) {
    // Slot 2 holds an older record for this processor and slot 3 is empty. The search runs from
    // the last slot down and passes over the empty slot in favour of the processor's own, where it
    // stops: slots 1 and 0 are not read.
    const std::string nvram = kOther + kEmpty + kOlder + kEmpty;
    UcloadMachine m("0652", &nvram);
    const std::filesystem::path nvram_path = m.dir.path + "/nvram.bin";
    // A mode chosen here rather than left to the umask, so that a replacement file created with
    // default permissions would show in the check below.
    std::filesystem::permissions(nvram_path, std::filesystem::perms(0640));
    // Only the first 2048 bytes of the file are loaded, so the tail must not turn up in the
    // storage.
    Result r = ucload({}, m.dir.path, {{"ZOK.BIN", kUpdate + "ignored tail"}});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(m.nvram(), kOther + kEmpty + kUpdate + kEmpty);
    // Replaced in one step, with the mode it had.
    EXPECT_EQ(std::filesystem::status(nvram_path).permissions(), std::filesystem::perms(0640));
    // Presence test, slots 3 and 2 read, the write.
    EXPECT_EQ(m.ports(), post("00") + post("00") + post("00") + post("00"));
}

TEST(UcloadLoad, NoFittingSlotWarnsAndOverwritesSlotZero) {
    // Both slots hold records for other processors, so there is neither a match nor an empty slot.
    // The update goes to slot 0 and slot 1 has to stay as it was.
    const std::string nvram = kOther + update_record({0x0681, 0x10});
    UcloadMachine m("0652", &nvram);
    Result r = ucload({}, m.dir.path, {{"ZOK.BIN", kUpdate}});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "WARNING: No slot available, overwriting first one\n");
    EXPECT_EQ(m.nvram(), kUpdate + nvram.substr(2048));
}

// A signature wider than 16 bits is compared whole with the slots, and the
// reserved bits (31-28, 15-14) are left out on both sides of the comparison.
struct SignatureCase {
    std::string name;
    const char* cpuid;
    uint32_t signature; // of the stored and the new update
};

void PrintTo(const SignatureCase& c, std::ostream* os) {
    *os << c.name;
}

// Cutting to 16 bits would turn 10652h into 0652h and miss the stored record. F000C652h loses bits
// 31-28 and 15-14 and becomes 0652h, while 0FFF3FFFh has every bit set that takes part in the
// comparison.
const SignatureCase kSignatures[] = {
    {"extended_model", "10652", 0x00010652},
    {"extended_family", "0FF00F00", 0x0FF00F00},
    {"reserved_bits_only", "F000C652", 0x0652},
    {"all_but_the_reserved_bits", "0FFF3FFF", 0x0FFF3FFF},
};

class FullSignature : public testing::TestWithParam<SignatureCase> {};

TEST_P(FullSignature, ChoosesTheSlot) {
    const SignatureCase& c = GetParam();
    // The matching record is in slot 1 behind another processor's. A failed match would print the
    // warning and overwrite slot 0, so both the output and the storage checks would catch it.
    const std::string nvram = kOther + update_record({c.signature, 0x30});
    UcloadMachine m(c.cpuid, &nvram);
    Result r = ucload({}, m.dir.path, {{"ZOK.BIN", update_record({c.signature, 0x34})}});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(m.nvram(), kOther + update_record({c.signature, 0x34}));
}

INSTANTIATE_TEST_SUITE_P(UcloadLoad, FullSignature, testing::ValuesIn(kSignatures),
                         case_name<SignatureCase>);

struct RefusalCase {
    std::string name;
    std::string nvram, update;
    // The status code as two hexadecimal digits, in the form that post() takes.
    const char* code;
    std::string out;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// The braces fill RecordFields in order: signature, revision, header version, loader revision,
// good checksum. Each bad record breaks one field and leaves the others valid. The no_slots row
// passes an empty nvram.bin, not a missing one: the service is there but has no slots, so the
// search warns, slot 0 is tried, and the write is what fails with 93h.
std::vector<RefusalCase> refusal_cases() {
    const std::string not_newer =
        service_error("The Same or more recent revision of the header already exists");
    return {
        {"header_version", kEmpty, update_record({0x0652, 0x34, 2}), "95",
         service_error("Invalid Update Header in File")},
        {"loader_revision", kEmpty, update_record({0x0652, 0x34, 1, 0}), "95",
         service_error("Invalid Update Header in File")},
        {"checksum", kEmpty, update_record({0x0652, 0x34, 1, 1, false}), "96",
         service_error("Update Header failed checksum")},
        {"another_processor", kEmpty, kOther, "94",
         service_error("Processor stepping not present in this system")},
        {"same_revision_stored", kEmpty + kUpdate, kUpdate, "98", not_newer},
        {"newer_revision_stored", kEmpty + update_record({0x0652, 0x35}), kUpdate, "98", not_newer},
        {"no_slots", "", kUpdate, "93",
         "WARNING: No slot available, overwriting first one\n" +
             service_error("No Nvram available for update")},
    };
}

class RefusedByTheBios : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedByTheBios, WithItsStatus) {
    const RefusalCase& c = GetParam();
    UcloadMachine m("0652", &c.nvram);
    Result r = ucload({}, m.dir.path, {{"ZOK.BIN", c.update}});
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.out, c.out);
    // A refused write must leave each byte of the storage alone.
    EXPECT_EQ(m.nvram(), c.nvram);
    const std::string ports = m.ports();
    // Only the last call is compared, since the number of slot reads before the write depends on
    // the row.
    EXPECT_EQ(ports.substr(ports.size() - 26), post(c.code));
}

INSTANTIATE_TEST_SUITE_P(UcloadLoad, RefusedByTheBios, testing::ValuesIn(refusal_cases()),
                         case_name<RefusalCase>);

TEST(UcloadLoad, WithoutTheServiceEveryCallAnswers86h) {
    const std::string not_implemented =
        service_error("Bios Update Function Not Implemented or not in Real Mode");
    UcloadMachine m("0652"); // no nvram.bin
    Result r = ucload({}, m.dir.path, {{"ZOK.BIN", kUpdate}});
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.out, not_implemented);
    // One pair of port writes: the presence test already fails, so the run ends before a slot is
    // read or written.
    EXPECT_EQ(m.ports(), post("86"));
    EXPECT_FALSE(r.has_file("nvram.bin"));

    r = ucload({}, "", {{"ZOK.BIN", kUpdate}}); // no machine at all
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.out, not_implemented);
}

struct FileSizeCase {
    std::string name;
    size_t size;
    std::vector<std::string> args;
    int exit_code;
    std::string out;
};

void PrintTo(const FileSizeCase& c, std::ostream* os) {
    *os << c.name;
}

// The sizes lie on both sides of 2048, the length of one record. A short file in load mode gives
// two messages, one from load_update and one from the status it returns; show mode prints a single
// line with the number of bytes read. Longer files pass because the rest is not read.
const FileSizeCase kFileSizes[] = {
    {"load_2047",
     2047,
     {},
     255,
     "ERROR: Invalid binary file 'ZOK.BIN;\n" + service_error("Undefined File Error")},
    {"load_2048", 2048, {}, 0, ""},
    {"load_2049", 2049, {}, 0, ""},
    {"show_2047", 2047, {"-V"}, 255, "ERROR: Invalid microcode binary file! (ZOK.BIN, 2047)\n"},
    {"show_0", 0, {"-V"}, 255, "ERROR: Invalid microcode binary file! (ZOK.BIN, 0)\n"},
    {"show_2048", 2048, {"-V"}, 0, "Patch Level 34\n"},
    {"show_2049", 2049, {"-V"}, 0, "Patch Level 34\n"},
};

class FileSize : public testing::TestWithParam<FileSizeCase> {};

TEST_P(FileSize, ShortAndLongInBothModes) {
    const FileSizeCase& c = GetParam();
    const std::string nvram = kEmpty;
    UcloadMachine m("0652", &nvram);
    // The record and one more byte make 2049, enough to cut each size in the table from, down to
    // 0.
    std::string bytes = (kUpdate + "X").substr(0, c.size);
    Result r = ucload(c.args, m.dir.path, {{"ZOK.BIN", bytes}});
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    // The storage changes only after a successful load; show mode and short files leave the empty
    // slot as it was.
    EXPECT_EQ(m.nvram(), c.exit_code == 0 && c.args.empty() ? kUpdate : nvram);
    // Show mode makes no service call, and load mode checks the file's length before it searches
    // the slots.
    if (!c.args.empty() || c.size < 2048) {
        EXPECT_EQ(m.ports(), ""); // the service is not asked
    }
}

INSTANTIATE_TEST_SUITE_P(UcloadFile, FileSize, testing::ValuesIn(kFileSizes),
                         case_name<FileSizeCase>);

struct ModeCase {
    std::string name;
    std::vector<std::string> args;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingFile : public testing::TestWithParam<ModeCase> {};

// Standard output stays empty because perror writes to standard error and the returned status,
// reported, adds no message of its own.
TEST_P(MissingFile, IsToldInBothModes) {
    Result r = ucload(GetParam().args, "");
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ZOK.BIN: No such file or directory\n");
}

INSTANTIATE_TEST_SUITE_P(UcloadFile, MissingFile,
                         testing::Values(ModeCase{"load", {"-F:ZOK.BIN"}},
                                         ModeCase{"show", {"-V"}}),
                         case_name<ModeCase>);

struct RevisionCase {
    std::string name;
    uint32_t revision;
    const char* shown;
};

void PrintTo(const RevisionCase& c, std::ostream* os) {
    *os << c.name;
}

// The digits are taken from the low end and stop after two, so 123h shows as 23, and 5h is padded
// to 05.
const RevisionCase kRevisions[] = {
    {"three_digits", 0x123, "23"},
    {"one_digit", 0x5, "05"},
    {"all_bits", 0xFFFFFFAB, "AB"},
};

class Revision : public testing::TestWithParam<RevisionCase> {};

TEST_P(Revision, ShownAsItsLowTwoDigits) {
    // No machine directory is given: showing the level needs only the file.
    Result r = ucload({"-V"}, "", {{"ZOK.BIN", update_record({0x0652, GetParam().revision})}});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, std::string("Patch Level ") + GetParam().shown + "\n");
}

INSTANTIATE_TEST_SUITE_P(UcloadShow, Revision, testing::ValuesIn(kRevisions),
                         case_name<RevisionCase>);

struct CommandLineCase {
    std::string name;
    std::vector<std::string> args;
    int exit_code;
    std::string out;
    std::string err = ""; // the host's line for what DOS reads past
};

void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << c.name;
}

// Wrong arguments are reported one by one while reading goes on, and the usage text follows once
// at the end. A help switch ends the reading at once, so what stands behind it is not reported.
// When -F is repeated the last one counts, and the earlier name is not opened. The lone dash
// echoes a NUL as its switch character; its expected text is built with the explicit length 28
// because a plain C string would end at that NUL.
std::vector<CommandLineCase> switch_cases() {
    const std::string level = "Patch Level 34\n";
    // One character more than the longest name accepted; unopenable_cases has the 255 that still
    // passes.
    const std::string name256(256, 'n');
    return {
        {"no_arguments_load_ZOK_BIN", {}, 0, ""},
        {"dash_V", {"-V"}, 0, level},
        {"slash_v", {"/v"}, 0, level},
        {"Verbose_acts_as_V",
         {"-Verbose"},
         0,
         level,
         "ucload: -Verbose: is more than the switch -V; it is taken as -V\n"},
        {"slash_f_with_a_path", {"/f:disk/OTHER.BIN", "-v"}, 0, level},
        {"F_third_character_not_checked",
         {"-Fxdisk/OTHER.BIN", "-V"},
         0,
         level,
         "ucload: -Fxdisk/OTHER.BIN: has no ':' behind -F; the file name is read from its "
         "fourth character\n"},
        {"a_later_F_replaces_an_earlier_one", {"-F:missing", "-F:disk/OTHER.BIN", "-V"}, 0, level},
        {"dash_H", {"-H"}, 255, kUsage},
        {"slash_h", {"/h"}, 255, kUsage},
        {"dash_question_mark", {"-?"}, 255, kUsage},
        {"V_then_H_usage_no_level", {"-V", "-H"}, 255, kUsage},
        {"H_stops_at_once", {"-H", "-X", "-Vx"}, 255, kUsage},
        {"X_abc",
         {"-X", "abc"},
         255,
         "\nERROR: Invalid switch 'X'\n\n\nERROR: Invalid argument 'abc'\n\n" + kUsage},
        {"lower_case_echoed", {"-x"}, 255, "\nERROR: Invalid switch 'x'\n\n" + kUsage},
        {"lone_dash", {"-"}, 255, std::string("\nERROR: Invalid switch '\0'\n\n", 28) + kUsage},
        {"reported_before_a_later_H",
         {"abc", "/H"},
         255,
         "\nERROR: Invalid argument 'abc'\n\n" + kUsage},
        {"name_of_256_characters",
         {"-F:" + name256, "-V"},
         255,
         "\nERROR: File name longer than 255 characters\n\n" + kUsage},
    };
}

class Switches : public testing::TestWithParam<CommandLineCase> {};

TEST_P(Switches, ChooseWhatRuns) {
    const CommandLineCase& c = GetParam();
    // One empty slot lets the row without arguments load its record without a warning.
    const std::string nvram = kEmpty;
    UcloadMachine m("0652", &nvram);
    Result r = ucload(c.args, m.dir.path, {{"ZOK.BIN", kUpdate}, {"disk/OTHER.BIN", kUpdate}});
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(UcloadCommandLine, Switches, testing::ValuesIn(switch_cases()),
                         case_name<CommandLineCase>);

struct UnopenableCase {
    std::string name;
    std::vector<std::string> args;
    std::string err;
};

void PrintTo(const UnopenableCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<UnopenableCase> unopenable_cases() {
    // The longest name that the command line accepts, so it gets as far as fopen and fails there
    // as a missing file.
    const std::string name255(255, 'n');
    return {
        // The empty name: the system's report, then the host build's line
        // that names it.
        {"empty_after_colon", {"-F:"}, "No such file or directory\n" + kNoName},
        {"empty_F", {"-F", "-V"}, "No such file or directory\n" + kNoName},
        {"name_of_255_characters", {"-F:" + name255}, name255 + ": No such file or directory\n"},
    };
}

class NameThatCannotBeOpened : public testing::TestWithParam<UnopenableCase> {};

TEST_P(NameThatCannotBeOpened, IsTheSystemsReport) {
    // ZOK.BIN is present, so a run that fell back to the default file for an empty name would
    // succeed and fail this test.
    Result r = ucload(GetParam().args, "", {{"ZOK.BIN", kUpdate}});
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(UcloadCommandLine, NameThatCannotBeOpened,
                         testing::ValuesIn(unopenable_cases()), case_name<UnopenableCase>);

} // namespace
