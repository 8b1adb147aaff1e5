// SPDX-License-Identifier: MIT
// ucload run as the upgrade batch file runs it, against machine directories
// whose nvram.bin stands for the BIOS's update storage.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/blackbox/runner.h"
#include "tests/cases/usage_texts.h"
#include "ucload/tests/ucload_machine.h"
#include "ucload/tests/update_record_builder.h"

namespace {

using blackbox::Result;

const std::string& kUsage = usage_texts::kUcload;
const std::string kNoName = "ucload: '': is an empty file name: No such file or directory\n";

// One call of the service as the diagnostic port shows it.
std::string post(const char* status) {
    return std::string("out8 0080 80\nout8 0080 ") + status + "\n";
}

TEST(UcloadLoad, WritesTheRecordIntoThisProcessorsSlot) {
    const std::string nvram = kOther + kEmpty + kOlder + kEmpty;
    UcloadMachine m("0652", &nvram);
    const std::filesystem::path nvram_path = m.dir.path + "/nvram.bin";
    std::filesystem::permissions(nvram_path, std::filesystem::perms(0640));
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
    const std::string nvram = kOther + update_record({0x0681, 0x10});
    UcloadMachine m("0652", &nvram);
    Result r = ucload({}, m.dir.path, {{"ZOK.BIN", kUpdate}});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "WARNING: No slot available, overwriting first one\n");
    EXPECT_EQ(m.nvram(), kUpdate + nvram.substr(2048));
}

// A signature wider than 16 bits is compared whole with the slots, and the
// reserved bits (31-28, 15-14) are left out on both sides of the comparison.
TEST(UcloadLoad, FullSignatureChoosesTheSlot) {
    struct Case {
        const char* cpuid;
        uint32_t signature; // of the stored and the new update
    } cases[] = {
        {"10652", 0x00010652},    // extended model
        {"0FF00F00", 0x0FF00F00}, // extended family
        {"F000C652", 0x0652},     // reserved bits only
        {"0FFF3FFF", 0x0FFF3FFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpuid);
        const std::string nvram = kOther + update_record({c.signature, 0x30});
        UcloadMachine m(c.cpuid, &nvram);
        Result r = ucload({}, m.dir.path, {{"ZOK.BIN", update_record({c.signature, 0x34})}});
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(m.nvram(), kOther + update_record({c.signature, 0x34}));
    }
}

TEST(UcloadLoad, RefusedByTheBiosWithEachStatus) {
    std::string bad_checksum = update_record({0x0652, 0x34, 1, 1, false});
    struct Case {
        const char* name;
        std::string nvram, update;
        const char* code;
        std::string out;
    } cases[] = {
        {"header version", kEmpty, update_record({0x0652, 0x34, 2}), "95",
         service_error("Invalid Update Header in File")},
        {"loader revision", kEmpty, update_record({0x0652, 0x34, 1, 0}), "95",
         service_error("Invalid Update Header in File")},
        {"checksum", kEmpty, bad_checksum, "96", service_error("Update Header failed checksum")},
        {"another processor", kEmpty, kOther, "94",
         service_error("Processor stepping not present in this system")},
        {"same revision stored", kEmpty + kUpdate, kUpdate, "98",
         service_error("The Same or more recent revision of the header already exists")},
        {"newer revision stored", kEmpty + update_record({0x0652, 0x35}), kUpdate, "98",
         service_error("The Same or more recent revision of the header already exists")},
        {"no slots", "", kUpdate, "93",
         "WARNING: No slot available, overwriting first one\n" +
             service_error("No Nvram available for update")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UcloadMachine m("0652", &c.nvram);
        Result r = ucload({}, m.dir.path, {{"ZOK.BIN", c.update}});
        EXPECT_EQ(r.exit_code, 255);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(m.nvram(), c.nvram);
        const std::string ports = m.ports();
        EXPECT_EQ(ports.substr(ports.size() - 26), post(c.code));
    }
}

TEST(UcloadLoad, WithoutTheServiceEveryCallAnswers86h) {
    const std::string not_implemented =
        service_error("Bios Update Function Not Implemented or not in Real Mode");
    UcloadMachine m("0652"); // no nvram.bin
    Result r = ucload({}, m.dir.path, {{"ZOK.BIN", kUpdate}});
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.out, not_implemented);
    EXPECT_EQ(m.ports(), post("86"));
    EXPECT_FALSE(r.has_file("nvram.bin"));

    r = ucload({}, "", {{"ZOK.BIN", kUpdate}}); // no machine at all
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.out, not_implemented);
}

TEST(UcloadFile, ShortLongAndMissingFilesInBothModes) {
    const std::string nvram = kEmpty;
    struct Case {
        size_t size;
        std::vector<std::string> args;
        int exit_code;
        std::string out;
    } cases[] = {
        {2047,
         {},
         255,
         "ERROR: Invalid binary file 'ZOK.BIN;\n" + service_error("Undefined File Error")},
        {2048, {}, 0, ""},
        {2049, {}, 0, ""},
        {2047, {"-V"}, 255, "ERROR: Invalid microcode binary file! (ZOK.BIN, 2047)\n"},
        {0, {"-V"}, 255, "ERROR: Invalid microcode binary file! (ZOK.BIN, 0)\n"},
        {2048, {"-V"}, 0, "Patch Level 34\n"},
        {2049, {"-V"}, 0, "Patch Level 34\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << (c.args.empty() ? " load" : " show"));
        UcloadMachine m("0652", &nvram);
        std::string bytes = (kUpdate + "X").substr(0, c.size);
        Result r = ucload(c.args, m.dir.path, {{"ZOK.BIN", bytes}});
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(m.nvram(), c.exit_code == 0 && c.args.empty() ? kUpdate : nvram);
        if (!c.args.empty() || c.size < 2048) {
            EXPECT_EQ(m.ports(), ""); // the service is not asked
        }
    }
    for (const char* mode : {"", "-V"}) {
        SCOPED_TRACE(mode);
        Result r = ucload({mode[0] ? mode : "-F:ZOK.BIN"}, "");
        EXPECT_EQ(r.exit_code, 255);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "ZOK.BIN: No such file or directory\n");
    }
}

TEST(UcloadShow, RevisionAsItsLowTwoDigits) {
    for (auto [revision, shown] :
         {std::pair<uint32_t, const char*>{0x123, "23"}, {0x5, "05"}, {0xFFFFFFAB, "AB"}}) {
        Result r = ucload({"-V"}, "", {{"ZOK.BIN", update_record({0x0652, revision})}});
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, std::string("Patch Level ") + shown + "\n");
    }
}

struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    int exit_code;
    std::string out;
    std::string err = ""; // the host's line for what DOS reads past
};

TEST(UcloadCommandLine, Switches) {
    const std::string level = "Patch Level 34\n";
    const std::string name255(255, 'n'), name256(256, 'n');
    const CommandLineCase cases[] = {
        {"no arguments: load ZOK.BIN", {}, 0, ""},
        {"-V", {"-V"}, 0, level},
        {"/v", {"/v"}, 0, level},
        {"-Verbose acts as -V",
         {"-Verbose"},
         0,
         level,
         "ucload: -Verbose: is more than the switch -V; it is taken as -V\n"},
        {"/f: with a path", {"/f:disk/OTHER.BIN", "-v"}, 0, level},
        {"-F third character not checked",
         {"-Fxdisk/OTHER.BIN", "-V"},
         0,
         level,
         "ucload: -Fxdisk/OTHER.BIN: has no ':' behind -F; the file name is read from its "
         "fourth character\n"},
        {"a later -F replaces an earlier one", {"-F:missing", "-F:disk/OTHER.BIN", "-V"}, 0, level},
        {"-H", {"-H"}, 255, kUsage},
        {"/h", {"/h"}, 255, kUsage},
        {"-?", {"-?"}, 255, kUsage},
        {"-V -H: usage, no level", {"-V", "-H"}, 255, kUsage},
        {"-H stops at once", {"-H", "-X", "-Vx"}, 255, kUsage},
        {"-X abc",
         {"-X", "abc"},
         255,
         "\nERROR: Invalid switch 'X'\n\n\nERROR: Invalid argument 'abc'\n\n" + kUsage},
        {"lower case echoed", {"-x"}, 255, "\nERROR: Invalid switch 'x'\n\n" + kUsage},
        {"lone -", {"-"}, 255, std::string("\nERROR: Invalid switch '\0'\n\n", 28) + kUsage},
        {"reported before a later -H",
         {"abc", "/H"},
         255,
         "\nERROR: Invalid argument 'abc'\n\n" + kUsage},
        {"name of 256 characters",
         {"-F:" + name256, "-V"},
         255,
         "\nERROR: File name longer than 255 characters\n\n" + kUsage},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string nvram = kEmpty;
        UcloadMachine m("0652", &nvram);
        Result r = ucload(c.args, m.dir.path, {{"ZOK.BIN", kUpdate}, {"disk/OTHER.BIN", kUpdate}});
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(UcloadCommandLine, NamesThatCannotBeOpened) {
    const std::string name255(255, 'n');
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        // The empty name: the system's report, then the host build's line
        // that names it.
        {{"-F:"}, "No such file or directory\n" + kNoName},
        {{"-F", "-V"}, "No such file or directory\n" + kNoName},
        {{"-F:" + name255}, name255 + ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        Result r = ucload(c.args, "", {{"ZOK.BIN", kUpdate}});
        EXPECT_EQ(r.exit_code, 255);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

} // namespace
