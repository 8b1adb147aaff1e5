// SPDX-License-Identifier: MIT
// The machine directory's file rules: the README's table follows them, each
// size rule holds at its edges, and the model reads a machine afresh after a
// reset, so that good and bad files can be tried in one process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cpuid.h"
#include "platform/flat_memory.h"
#include "platform/host/machine.h"
#include "platform/host/machine_files.h"
#include "platform/host/model_state.h"
#include "tests/blackbox/runner.h"
#include "tests/case_name.h"

namespace {

// The cells of each row of the README's machine table, header and rule
// lines left out.
std::vector<std::vector<std::string>> readme_machine_rows() {
    std::ifstream readme(FWKIT_SOURCE_DIR "/README.md");
    std::vector<std::vector<std::string>> rows;
    // Rows count only once the header has been seen, so other tables earlier in the README are
    // passed over. Without that header the result is empty and the caller's row count check fails.
    bool in_table = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("| File | Stands for |", 0) == 0) {
            in_table = true;
            continue;
        }
        if (!in_table)
            continue;
        // The first line that is empty or doesn't begin with a bar ends the table, which keeps
        // later tables out.
        if (line.empty() || line[0] != '|')
            break;
        if (line.rfind("|---", 0) == 0)
            continue;
        std::vector<std::string> cells;
        // Starting at 1 steps over the leading bar, and a cell is taken only when a bar closes it:
        // "| a | b |" gives "a" and "b". A bar inside a cell would split it in two.
        size_t start = 1;
        for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
            std::string cell = line.substr(start, bar - start);
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

// Points the process at a fresh machine directory for one scope. The environment variable is
// process-wide, so two of these must not overlap: the inner one's end would unset the variable for
// the outer.
struct Machine {
    blackbox::TempDir dir;
    Machine() {
        setenv("FWKIT_MACHINE", dir.path.c_str(), 1);
        // Comes after setenv, so nothing read for an earlier machine outlives the switch.
        machine_model_reset();
    }
    // The body runs before `dir` is destroyed, so the model is reset while the directory member
    // still exists.
    ~Machine() {
        machine_model_reset();
        unsetenv("FWKIT_MACHINE");
    }
    void put(MachineFile file, const std::string& bytes) {
        blackbox::write_file(dir.path + "/" + machine_file_name(file), bytes);
    }
};

} // namespace

TEST(MachineFiles, ReadmeTableFollowsTheRules) {
    const auto rows = readme_machine_rows();
    // Must stop the test on a mismatch, because the loop indexes `rows` by rule number. The README
    // therefore has to list the files in the order of kMachineFiles.
    ASSERT_EQ(rows.size(), kMachineFileCount);
    for (size_t i = 0; i < kMachineFileCount; ++i) {
        SCOPED_TRACE(kMachineFiles[i].name);
        ASSERT_EQ(rows[i].size(), 3u);
        EXPECT_EQ(rows[i][0], std::string("`") + kMachineFiles[i].name + "`");
        // The sizes cell must match the rule's text exactly; the middle cell is not compared.
        EXPECT_EQ(rows[i][2], kMachineFiles[i].sizes);
    }
}

// A size rule at its edges: the sizes it takes and those it refuses.
struct SizeEdges {
    const char* name;
    MachineFile file;
    std::vector<uint64_t> fits, refused;
};
void PrintTo(const SizeEdges& c, std::ostream* os) {
    *os << c.name;
}

// For flash, 0x18000 lies inside the accepted span but is no power of two, while 0x8000 and
// 0x2000000 are powers of two just outside it. Zero fits cpuid and pci_cfg, whose rules set only
// an upper limit.
const SizeEdges kSizeEdges[] = {
    {"flash", MachineFile::flash, {0x10000, 0x1000000}, {0, 0x8000, 0x18000, 0x2000000}},
    {"rom", MachineFile::rom, {0x10000, 0x20000}, {0x18000, 0x40000}},
    {"cpuid", MachineFile::cpuid, {0, 4096}, {4097}},
    {"pci_cfg", MachineFile::pci_cfg, {0, 32}, {33}},
    {"nvram", MachineFile::nvram, {kNvramMaxBytes}, {kNvramMaxBytes + 1}},
};

class MachineFileSize : public testing::TestWithParam<SizeEdges> {};

TEST_P(MachineFileSize, RuleHoldsAtItsEdges) {
    const SizeEdges& c = GetParam();
    for (uint64_t bytes : c.fits)
        EXPECT_TRUE(machine_file_size_fits(machine_file_rule(c.file), bytes)) << bytes;
    for (uint64_t bytes : c.refused)
        EXPECT_FALSE(machine_file_size_fits(machine_file_rule(c.file), bytes)) << bytes;
}

INSTANTIATE_TEST_SUITE_P(MachineFiles, MachineFileSize, testing::ValuesIn(kSizeEdges),
                         case_name<SizeEdges>);

// The rules of the files that the model reads.
std::vector<MachineFileRule> read_file_rules() {
    std::vector<MachineFileRule> rules;
    for (const MachineFileRule& rule : kMachineFiles)
        if (rule.use == FileUse::read)
            rules.push_back(rule);
    return rules;
}

class MachineFileRead : public testing::TestWithParam<MachineFileRule> {};
void PrintTo(const MachineFileRule& rule, std::ostream* os) {
    *os << rule.name;
}

// Every file that the model reads is read at a size its rule allows and
// refused, with its rule in the message, one byte beyond the largest.
TEST_P(MachineFileRead, IsCheckedAgainstItsRule) {
    const MachineFileRule& rule = GetParam();
    // An at-most rule is tried at its limit, for pci.cfg 32 and then 33 bytes; other rules are
    // tried at their smallest size.
    const uint64_t fits = rule.size_rule == SizeRule::at_most ? rule.max_bytes : rule.min_bytes;
    for (uint64_t bytes : {fits, rule.max_bytes + 1}) {
        Machine machine;
        const std::string path = machine.dir.path + "/" + rule.name;
        blackbox::write_file(path, "");
        // Extends the empty file with zero bytes, so large sizes need no buffer here.
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(bytes)), 0);
        // Starts as null so that the free below is harmless if a refused read leaves it unset.
        unsigned char* data = nullptr;
        size_t size = 0;
        testing::internal::CaptureStderr();
        const bool read = machine_read_all(rule.file, &data, &size);
        const std::string said = testing::internal::GetCapturedStderr();
        std::free(data);
        EXPECT_EQ(read, bytes == fits) << bytes;
        if (read)
            EXPECT_EQ(size, bytes);
        else
            EXPECT_NE(said.find(std::string("not ") + rule.sizes), std::string::npos) << said;
    }
}

// Test name suffixes may hold only letters, digits and underscores, so a name such as pci.cfg goes
// through case_name_of.
INSTANTIATE_TEST_SUITE_P(MachineFiles, MachineFileRead, testing::ValuesIn(read_file_rules()),
                         [](const testing::TestParamInfo<MachineFileRule>& info) {
                             return case_name_of(info.param.name);
                         });

TEST(MachineFiles, ResetReadsTheMachineAfresh) {
    {
        // The inner scope ends this machine, with its reset and unsetenv, before the bad one is
        // set up.
        Machine good;
        good.put(MachineFile::pci_cfg, "12e40034\n");
        good.put(MachineFile::cpuid, "0652\n");
        std::string flash(0x10000, '\0');
        // The image ends at the top of the 4 GB space, so its last byte, offset 0xFFFF, is the one
        // read at 0xFFFFFFFF.
        flash.back() = '\x5A';
        good.put(MachineFile::flash, flash);
        EXPECT_EQ(pci_bridge_model_decode(), 0x12e40034u);
        EXPECT_EQ(cpuid_leaf1_eax(), 0x0652u);
        EXPECT_EQ(flat_memory_read_byte(0xFFFFFFFFu), 0x5A);
    }
    Machine bad;
    // The digits are the good ones, but 8 + 40 = 48 bytes exceed the limit of 32, so the file is
    // refused for its size alone.
    bad.put(MachineFile::pci_cfg, "12e40034" + std::string(40, ' '));
    // Short enough for the size rule, so this one is refused for its content.
    bad.put(MachineFile::cpuid, "zz\n");
    bad.put(MachineFile::flash, std::string(0x10001, '\x5A'));
    // Capture starts before the first query, since the files are read, and complaints printed, on
    // demand.
    testing::internal::CaptureStderr();
    EXPECT_EQ(pci_bridge_model_decode(), 0u);
    EXPECT_EQ(cpuid_leaf1_eax(), 0u);
    // Every byte of the refused image is 5A, as was the good one's last, so FF shows that neither
    // is served.
    EXPECT_EQ(flat_memory_read_byte(0xFFFFFFFFu), 0xFF);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("pci.cfg: holds 48 bytes, not at most 32 bytes"), std::string::npos)
        << said;
    EXPECT_NE(said.find("cpuid: is not a processor signature"), std::string::npos) << said;
    EXPECT_NE(said.find("flash.bin: holds 65537 bytes, not a power of two"), std::string::npos)
        << said;
}
