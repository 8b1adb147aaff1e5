// SPDX-License-Identifier: MIT
// The kit's DOS objects on an emulated PC (Bochs), which enforces real-mode
// segment limits and models the address line 20 gate: the flash inventory
// against the host's model of the same flash image, the machine's state
// around the bracket, the gate, and the processor signature. Each check has
// its negative control in the same group: the same sources built with one
// step left out, which must fail the way the step's absence predicts.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/blackbox/flash_parts.h"
#include "tests/blackbox/runner.h"
#include "tests/bochs/bochs.h"
#include "tests/bochs/harness/parent_env_block.h"

namespace {

constexpr size_t kLowRom = 0x20000;

std::string full_image() {
    return bochs::rom_image(bochs::description("main_and_video.txt"),
                            bochs::description("boot_block.txt"));
}

std::string partial_image() {
    return bochs::rom_image(bochs::description("main_and_video.txt"),
                            bochs::description("fourth_part_only.txt"));
}

// The rows whose record is the boot block's at FFFFC000h, which the partial
// image leaves out.
size_t boot_block_rows() {
    return flash_parts::variables_where(
               [](const FlashPart& p) { return p.block_start == 0xFFFFC000u; })
        .size();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// The host's model of the same PC: flash.bin is the whole ROM image, rom.bin
// its upper 128 KB (what Bochs shows at E0000h-FFFFFh).
struct HostMachine {
    std::shared_ptr<blackbox::TempDir> dir = std::make_shared<blackbox::TempDir>();
    explicit HostMachine(const std::string& rom) {
        blackbox::write_file(dir->path + "/flash.bin", rom);
        blackbox::write_file(dir->path + "/rom.bin", rom.substr(rom.size() - kLowRom));
    }
    blackbox::Result run(const std::string& program) const {
        blackbox::Run job;
        job.program = program;
        job.machine = dir->path;
        job.with_envblk = true;
        job.envblk = blackbox::block({}, kParentEnvSize);
        return blackbox::run(job);
    }
};

struct InventoryCase {
    const char* name;
    std::string (*image)();
    int exit_code;    // flashinv's, on the host model and under Bochs
    size_t variables; // how many it sets
    int romprobe;     // 1 recovery firmware, 2 normal BIOS
};

void PrintTo(const InventoryCase& c, std::ostream* os) {
    *os << c.name;
}

class BochsInventory : public testing::TestWithParam<InventoryCase> {};

// Under Bochs the search reads the ROM through big real mode with the gate
// opened by the bracket; the host reads the same bytes from flash.bin. Both
// must give the same variables, messages and exit status, row for row.
TEST_P(BochsInventory, SameVariablesAndExitStatusAsTheHostModel) {
    const InventoryCase& c = GetParam();
    const std::string rom = c.image();
    ASSERT_FALSE(rom.empty());
    const HostMachine host(rom);
    const blackbox::Result flashinv = host.run("flashinv");
    const blackbox::Result romprobe = host.run("romprobe");
    ASSERT_EQ(flashinv.exit_code, c.exit_code) << "the host model: " << flashinv.out;
    ASSERT_EQ(blackbox::entries(flashinv.envblk).size(), c.variables);
    ASSERT_EQ(romprobe.exit_code, c.romprobe);

    const bochs::Run r = bochs::run({"INVENTORY.BIN", rom});
    ASSERT_TRUE(r.done) << r.console;
    EXPECT_EQ(r.step("flashinv"), "EXIT " + std::to_string(flashinv.exit_code));
    EXPECT_EQ(r.all("ENV"), blackbox::entries(flashinv.envblk));
    EXPECT_EQ(r.all("OUT"), lines_of(flashinv.out));
    EXPECT_EQ(r.result("romprobe"), std::to_string(romprobe.exit_code));
    EXPECT_EQ(r.result("byte_at_100600"), "A5") << "the bracket opens the gate itself";
}

INSTANTIATE_TEST_SUITE_P(
    Images, BochsInventory,
    testing::Values(InventoryCase{"EveryRowRecoveryFirmware", full_image, 0, kFlashPartCount, 1},
                    InventoryCase{"FourthPartOnlyNormalBios", partial_image, 2,
                                  kFlashPartCount - boot_block_rows(), 2}),
    [](const testing::TestParamInfo<InventoryCase>& i) { return std::string(i.param.name); });

// The control without the segment-limit switch: the first read at a 32-bit
// offset raises #GP, which the harness catches; nothing is set.
TEST(BochsInventoryControl, WithoutTheLimitSwitchTheSearchFaults) {
    const bochs::Run r = bochs::run({"INV_NOLIMIT.BIN", full_image()});
    ASSERT_TRUE(r.done) << r.console;
    EXPECT_EQ(r.step("flashinv"), "FAULT 0D");
    EXPECT_EQ(r.all("ENV"), std::vector<std::string>{});
    EXPECT_EQ(r.step("read_above_1mb"), "FAULT 0D");
}

// The control without the gate's opening: every address of the flash has
// bit 20 set, so every row reads the wrapped address and misses its record,
// and a read at 100600h returns the byte at 600h.
TEST(BochsInventoryControl, WithTheGateLeftClosedEveryRecordIsMissed) {
    const std::string rom = full_image();
    const bochs::Run r = bochs::run({"INV_NOA20.BIN", rom});
    ASSERT_TRUE(r.done) << r.console;
    EXPECT_EQ(r.step("flashinv"), "EXIT 2");
    EXPECT_EQ(r.all("ENV"), std::vector<std::string>{});
    std::vector<std::string> missed;
    for (const FlashPart& part : kFlashParts)
        missed.push_back(flash_parts::failed_line(part));
    EXPECT_EQ(r.all("OUT"), missed);
    EXPECT_EQ(r.result("byte_at_100600"), "5A");
    EXPECT_EQ(r.result("romprobe"), "1") << "the first megabyte needs no gate";
}

// Plain real mode before and after the bracket, big real mode inside it,
// and the gate: each "after" line is the negative control of its "inside"
// or "open" line in the same run.
TEST(BochsBracket, BackInPlainRealModeWithTheGateClosed) {
    const bochs::Run r = bochs::run({"BRACKET.BIN", full_image()});
    ASSERT_TRUE(r.done) << r.console;
    EXPECT_EQ(r.step("limit_before"), "FAULT 0D");
    EXPECT_EQ(r.result("inside_reset_vector"), "EA 5B E0 00 F0") << "Bochs's BIOS reset jump";
    EXPECT_EQ(r.step("inside_all_four"), "RETURN") << "DS, ES, FS, GS with 4 GB limits";
    EXPECT_EQ(r.result("segments_kept"), "1");
    EXPECT_EQ(r.result("if_before"), "1");
    EXPECT_EQ(r.result("if_inside"), "0") << "interrupts disabled throughout the bracket";
    EXPECT_EQ(r.result("if_after"), "1") << "the interrupt flag as the bracket found it";
    EXPECT_EQ(r.result("if_from_disabled"), "0 0") << "entered with interrupts disabled";
    EXPECT_EQ(r.result("timer_after_bracket"), "1") << "real-mode interrupts still served";
    for (const char* reg : {"FS", "DS", "ES", "GS"})
        EXPECT_EQ(r.step(std::string("limit_after_") + reg), "FAULT 0D") << reg;
    EXPECT_EQ(r.result("a20_after_bracket"), "wrap");
}

TEST(BochsBracket, TheKeyboardControllerGateSwitchesTheWrapAtOneMegabyte) {
    const bochs::Run r = bochs::run({"BRACKET.BIN", ""});
    ASSERT_TRUE(r.done) << r.console;
    EXPECT_EQ(r.result("a20_after_DD"), "wrap");
    EXPECT_EQ(r.result("a20_after_DF"), "open");
    EXPECT_EQ(r.result("a20_after_DD_again"), "wrap");
}

struct CpuCase {
    const char* name;
    const char* bochsrc; // the processor's lines
    unsigned signature;  // what the configuration sets
};

void PrintTo(const CpuCase& c, std::ostream* os) {
    *os << c.name;
}

class BochsCpustep : public testing::TestWithParam<CpuCase> {};

// The signature routine behind the ID-flag test, and cpustep's exit code
// (model x 16 + stepping), on each processor that Bochs models.
TEST_P(BochsCpustep, SignatureAndExitCodeAsConfigured) {
    const CpuCase& c = GetParam();
    bochs::Machine m{"CPU.BIN", ""};
    m.cpu = c.bochsrc;
    const bochs::Run r = bochs::run(m);
    ASSERT_TRUE(r.done) << r.console;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", c.signature);
    EXPECT_EQ(r.result("signature"), hex);
    EXPECT_EQ(r.step("cpustep"), "EXIT " + std::to_string(c.signature & 0xFF));
}

INSTANTIATE_TEST_SUITE_P(
    Models, BochsCpustep,
    testing::Values(CpuCase{"Pentium", "cpu: model=pentium\n", 0x0543},
                    CpuCase{"PentiumIIKlamath", "cpu: model=p2_klamath\n", 0x0634},
                    CpuCase{"PentiumIIIKatmai", "cpu: model=p3_katmai\n", 0x0673},
                    CpuCase{"GenericFamily6Model5Stepping2",
                            "cpu: model=bx_generic\n"
                            "cpuid: level=6, family=6, model=5, stepping=2\n",
                            0x0652},
                    CpuCase{"GenericFamily6Model8Stepping3",
                            "cpu: model=bx_generic\n"
                            "cpuid: level=6, family=6, model=8, stepping=3\n",
                            0x0683}),
    [](const testing::TestParamInfo<CpuCase>& i) { return std::string(i.param.name); });

// The upgrade floppy holds no system: booted, its own boot sector says so
// and waits for a key (INT 16h) instead of hanging. The debugger stops at
// that INT 16h and dumps the text screen.
TEST(BochsUpgradeFloppy, BootSectorSaysNotASystemDiskAndWaitsForAKey) {
    const std::string image = FWKIT_UPGRADE_FLOPPY;
    const std::string sector = blackbox::read_file(image).substr(0, 512);
    const size_t key_wait = sector.find("\xCD\x16", 62); // INT 16h in the boot code
    ASSERT_NE(key_wait, std::string::npos) << image << ": no INT 16h in its boot sector";
    char commands[80];
    std::snprintf(commands, sizeof commands, "lb 0x%zx\nc\nxp /4000bx 0xb8000\nquit\n",
                  0x7C00 + key_wait);
    bochs::Machine m;
    m.floppy_image = image;
    m.debugger_commands = commands;
    m.timeout_seconds = 30;
    const bochs::Run r = bochs::run(m);
    ASSERT_FALSE(r.timed_out) << "the boot never reached the key wait:\n" << r.console;
    EXPECT_NE(r.console.find("int 0x16"), std::string::npos) << r.console;
    const std::string screen = bochs::text_screen(r);
    EXPECT_NE(screen.find("Booting from Floppy...\n\nNot a system disk: this floppy holds the "
                          "fwkit upgrade files.\nReplace it with a system disk and press any "
                          "key.\n"),
              std::string::npos)
        << screen;
}

} // namespace
