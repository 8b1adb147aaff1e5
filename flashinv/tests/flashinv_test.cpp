// SPDX-License-Identifier: MIT
// flashinv run the way the upgrade batch file runs it, against fixture flash
// images of a machine directory: the variables in the parent's block, the
// messages, the exit codes and the trace of the bracket in ports.log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/blackbox/flash_parts.h"
#include "tests/blackbox/runner.h"
#include "tests/cases/usage_texts.h"
#include "tools/imagegen/image_description.h"

namespace {

using blackbox::entries;

// A 64 KB device (FFFF0000h-FFFFFFFFh) with every record of the part table.
const std::string kFixture = R"(
image 10000 end FFFFFFFF fill FF
record FFFF1000
+0   "#Vortela BIOS#"
value MBVN "1.00.04  "
record FFFF4000
+0   "#Vortela_Video#"
value VBVN "2.01.00 "
record FFFFB000
+0   "#Kel-Tom#"
value RSPN "RS-PART1"
record FFFFC000
+0   "#Kel-Tom#"
value BBVN "0.9.1   "
value MBFF 00
value MBPN "MB-PART-001"
value VBPN "VB-PART-002"
value BBPN "BB-PART-003"
)";

const std::string kBanner = usage_texts::version_of(usage_texts::kFlashinv);

// The fixture's value for each variable of the part table; a new part needs
// its record in the fixture and its value here.
const std::map<std::string, std::string> kFixtureValues = {
    {"MBPN", "MB-PART-001"}, {"MBVN", "1.00.04"}, {"VBPN", "VB-PART-002"}, {"VBVN", "2.01.00"},
    {"BBPN", "BB-PART-003"}, {"BBVN", "0.9.1"},   {"RSPN", "RS-PART1"},    {"MBFF", "LPX"}};

// Every row's entry in table order, the value through `change`.
std::vector<std::string> all_rows(std::string (*change)(std::string) = nullptr) {
    std::vector<std::string> rows;
    for (const std::string& name : flash_parts::variables()) {
        std::string value = kFixtureValues.at(name);
        rows.push_back(name + "=" + (change ? change(value) : value));
    }
    return rows;
}

std::string dots_to_dashes(std::string value) {
    std::replace(value.begin(), value.end(), '.', '-');
    return value;
}

// The description lines that put `bytes` at the part's value in the fixture.
std::string value_line(const FlashPart& part, const std::string& bytes) {
    char record[32];
    std::snprintf(record, sizeof record, "record %08X\n", part.block_start);
    return record + ("value " + flash_parts::variable(part) + " " + bytes);
}

struct Machine {
    std::shared_ptr<blackbox::TempDir> dir = std::make_shared<blackbox::TempDir>();
    std::string path() const { return dir->path; }
    std::string log() const { return blackbox::read_file(path() + "/ports.log"); }
};

// The fixture with `changes` applied on top (later description lines win).
Machine machine(const std::string& changes = "", const std::string& pci_cfg = "") {
    Machine m;
    std::string image, error;
    EXPECT_TRUE(build_image(kFixture + changes, &image, &error)) << error;
    blackbox::write_file(m.path() + "/flash.bin", image);
    if (!pci_cfg.empty())
        blackbox::write_file(m.path() + "/pci.cfg", pci_cfg);
    return m;
}

blackbox::Result flashinv(const Machine& m, std::vector<std::string> args = {},
                          const std::string& envblk = blackbox::block({}, 256)) {
    blackbox::Run run;
    run.program = "flashinv";
    run.args = std::move(args);
    run.machine = m.path();
    run.with_envblk = true;
    run.envblk = envblk;
    return blackbox::run(run);
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Flashinv, ReplacesEarlierValuesAndAppendsEveryRowInTableOrder) {
    blackbox::Result r = flashinv(
        machine(), {},
        blackbox::block(
            {"MBVN=9.9", "PATH=C:\\DOS", "MBFF=NLX", "RSPN=old", "COMSPEC=C:\\COMMAND.COM"}, 256));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(entries(r.envblk), concat({"PATH=C:\\DOS", "COMSPEC=C:\\COMMAND.COM"}, all_rows()));
    EXPECT_EQ(r.envblk.size(), 256u);
}

TEST(Flashinv, SwitchDTurnsDotsIntoDashesInAnyCase) {
    for (const char* dash : {"/D", "/d"}) {
        blackbox::Result r = flashinv(machine(), {dash});
        EXPECT_EQ(r.exit_code, 0) << dash;
        EXPECT_EQ(entries(r.envblk), all_rows(dots_to_dashes)) << dash;
    }
}

TEST(Flashinv, RefusedCommandLinesShowUsageAndTouchNothing) {
    const std::vector<std::vector<std::string>> lines = {{"-D"}, {"/X"},       {"/DD"},
                                                         {""},   {"/D", "/D"}, {"a", "b", "c"}};
    const std::string before = blackbox::block({"MBVN=1.00", "PATH=C:\\"}, 64, 'z');
    for (const auto& args : lines) {
        Machine m = machine();
        blackbox::Result r = flashinv(m, args, before);
        EXPECT_EQ(r.exit_code, 1) << args[0];
        EXPECT_EQ(r.out, usage_texts::kFlashinv) << args[0];
        EXPECT_EQ(r.envblk, before) << args[0];
        EXPECT_EQ(m.log(), "") << "no flash access for " << args[0];
    }
}

struct ValueCase {
    const char* change; // description lines over the fixture
    const char* entry;  // the resulting entry
};

TEST(Flashinv, BlanksAreRemovedAndAZeroByteEndsTheValue) {
    const ValueCase cases[] = {
        {"record FFFFC000\n+101 \"AB 12 34    \"", "MBPN=AB1234"},
        {"record FFFFC000\n+112 \"           \"", "VBPN="},
        {"record FFFFC000\n+123 \"BB\\0PART-003\"", "BBPN=BB"},
        {"record FFFFC000\n+13 00 \"1.0    \"", "BBVN="},
        {"record FFFF4000\n+31 \"2.01\\t00 \"", "VBVN=2.01\t00"},
    };
    for (const ValueCase& c : cases) {
        blackbox::Result r = flashinv(machine(c.change));
        EXPECT_EQ(r.exit_code, 0) << c.change;
        std::vector<std::string> got = entries(r.envblk);
        EXPECT_NE(std::find(got.begin(), got.end(), c.entry), got.end())
            << c.change << " gives " << ::testing::PrintToString(got);
    }
}

TEST(Flashinv, FormFactorCodeSelectsItsText) {
    const ValueCase cases[] = {
        {"00", "LPX"},     {"01", "NLX"}, {"02", "UNKNOWN"},
        {"FF", "UNKNOWN"}, {"20", "LPX"}, // a blank is stripped first
        {"2E", "UNKNOWN"},
    };
    const FlashPart& part = flash_parts::form_factor_part();
    for (const ValueCase& c : cases) {
        for (bool dash : {false, true}) {
            blackbox::Result r =
                flashinv(machine(value_line(part, c.change)),
                         dash ? std::vector<std::string>{"/D"} : std::vector<std::string>{});
            EXPECT_EQ(r.exit_code, 0);
            std::vector<std::string> expected = all_rows(dash ? dots_to_dashes : nullptr);
            const std::string name = flash_parts::variable(part) + "=";
            for (std::string& entry : expected)
                if (entry.compare(0, name.size(), name) == 0)
                    entry = name + c.entry;
            EXPECT_EQ(entries(r.envblk), expected) << c.change << (dash ? " /D" : "");
        }
    }
}

TEST(Flashinv, MissingRowIsReportedAndLeftAbsentWhileTheOthersAreSet) {
    blackbox::Result r = flashinv(machine("at FFFF4000 \"#Vortela_Vide0#\""), {},
                                  blackbox::block({"VBVN=2.00.00", "VBPN=old"}, 256));
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "Failed to read data for VBVN environment variable\n");
    std::vector<std::string> expected = all_rows();
    expected.erase(std::find(expected.begin(), expected.end(), "VBVN=2.01.00"));
    EXPECT_EQ(entries(r.envblk), expected);

    // Without the identification record at FFFFC000h every row that reads it
    // fails, reported in table order, and the others are set.
    r = flashinv(machine("at FFFFC000 FF"));
    EXPECT_EQ(r.exit_code, 2);
    std::string failed;
    expected.clear();
    for (const FlashPart& part : kFlashParts) {
        const std::string name = flash_parts::variable(part);
        if (part.block_start == 0xFFFFC000u)
            failed += flash_parts::failed_line(part) + "\n";
        else
            expected.push_back(name + "=" + kFixtureValues.at(name));
    }
    EXPECT_EQ(r.out, failed);
    EXPECT_EQ(entries(r.envblk), expected);
}

TEST(Flashinv, FlashThatIsAbsentOrOfAnUnusableSizeFailsEveryRow) {
    Machine absent;
    blackbox::Result r = flashinv(absent);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(entries(r.envblk), std::vector<std::string>{});

    Machine odd;
    blackbox::write_file(odd.path() + "/flash.bin", std::string(0x10001, '\xFF'));
    r = flashinv(odd);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("flash.bin: holds 65537 bytes, not a power of two from 64 KB to 16 MB"),
              std::string::npos)
        << r.err;
}

TEST(Flashinv, EnvironmentFailuresEndThroughTheBanner) {
    const Machine whole = machine(); // kept for the run: the directory must exist
    blackbox::Run run;
    run.program = "flashinv";
    run.machine = whole.path();
    blackbox::Result r = blackbox::run(run); // no FWKIT_ENVBLK: no parent block
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_EQ(r.out, kBanner + "Environment segment not found");

    // Room for two values only: the third append fails, and the parent keeps
    // the block as written after the deletions.
    Machine m = machine();
    r = flashinv(m, {}, blackbox::block({"MBVN=9.99"}, 40));
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.out, kBanner + "Out of environment space");
    EXPECT_EQ(entries(r.envblk), std::vector<std::string>{});
}

// Each row runs the whole bracket once; the bridge's 4Ch, 4Dh and 4Fh are
// written back as read, and 4Eh is E4h only between the two decode writes.
TEST(Flashinv, PortsLogShowsTheBracketOncePerRow) {
    Machine m = machine("", "12c30034\n");
    blackbox::Result r = flashinv(m);
    ASSERT_EQ(r.exit_code, 0);
    // One call of the search, with pci.cfg 12c30034 (rdflash_test reads it too).
    const std::string one_row =
        blackbox::read_file(blackbox::source_path("flashinv/tests/testdata/bracket.ports.log"));
    ASSERT_FALSE(one_row.empty());
    std::string expected;
    for (size_t row = 0; row < kFlashPartCount; ++row)
        expected += one_row;
    EXPECT_EQ(m.log(), expected);
}

} // namespace
