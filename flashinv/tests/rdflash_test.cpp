// SPDX-License-Identifier: MIT
// get_flash_data and its bracket against the host machine model
// (platform/host/): a machine directory with flash.bin, rom.bin and pci.cfg,
// the port model with its keyboard controller and bridge, and the
// segment-limit switch. The test checks at every flash read that the whole
// bracket is in force in the model, and compares the machine's ports.log with
// the bracket's trace. Each search runs in a child process of its own, so that
// it meets a machine fresh from its files, as each program run does.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "flashinv/big_real.h"
#include "flashinv/rdflash.h"
#include "platform/cpu_mode.h"
#include "platform/flat_memory.h"
#include "platform/host/model_state.h"
#include "platform/host/physical_memory.h"
#include "platform/isa_bridge.h"
#include "tests/blackbox/runner.h"

namespace {

constexpr uint32_t kBridgeAtStart = 0x12C30034u; // 4Eh holds C3h
constexpr uint32_t kFlashSize = 0x40000;         // FFFC0000h-FFFFFFFFh
constexpr uint32_t kFlashBase = 0u - kFlashSize;
constexpr uint32_t kRomSize = 0x10000; // F0000h-FFFFFh
constexpr uint32_t kRomBase = 0xF0000;

unsigned long flash_reads = 0;
unsigned long reads_outside_bracket = 0;

} // namespace

// The flash read as the program makes it: the host model's physical memory,
// with the bracket checked in the model's state at every read.
uint8_t flat_memory_read_byte(uint32_t address) {
    ++flash_reads;
    if (cpu_mode_model_selector() != kSelectorFlat ||
        keyboard_controller_model_output_port() != kA20On ||
        (pci_bridge_model_decode() & ~kDecodeKeep) != kDecodeWide)
        ++reads_outside_bracket;
    return physical_byte(address);
}

namespace {

struct Placement {
    uint32_t address;
    std::string bytes;
};

struct Search {
    std::vector<Placement> memory; // in flash.bin or rom.bin; FFh elsewhere
    uint32_t block_start, block_end;
    std::string signature;
    uint32_t data_offset;
    uint16_t data_length;
    bool controller_stuck = false;
};

// What the child reports of its search and of the model afterwards.
struct Outcome {
    uint16_t result;
    char data[9]; // the destination, "........" before the search
    unsigned long flash_reads, reads_outside_bracket;
    uint8_t selector, output_port;
    uint32_t decode;
};

struct Ran {
    Outcome outcome;
    std::string log; // the machine's ports.log
};

Ran run_search(const Search& s) {
    blackbox::TempDir machine;
    std::string flash(kFlashSize, '\xFF'), rom(kRomSize, '\xFF');
    for (const Placement& p : s.memory)
        for (size_t i = 0; i < p.bytes.size(); ++i) {
            const uint32_t at = p.address + static_cast<uint32_t>(i);
            if (at >= kFlashBase)
                flash[at - kFlashBase] = p.bytes[i];
            else if (at >= kRomBase && at - kRomBase < kRomSize)
                rom[at - kRomBase] = p.bytes[i];
            else
                ADD_FAILURE() << "nothing of the machine at " << std::hex << at;
        }
    blackbox::write_file(machine.path + "/flash.bin", flash);
    blackbox::write_file(machine.path + "/rom.bin", rom);
    blackbox::write_file(machine.path + "/pci.cfg", "12c30034\n");

    int report[2];
    EXPECT_EQ(pipe(report), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        setenv("FWKIT_MACHINE", machine.path.c_str(), 1);
        keyboard_controller_model_hold_input_full(s.controller_stuck);
        Outcome o = {};
        memcpy(o.data, "........", sizeof o.data);
        const FlashRecordPlace place = {s.block_start,
                                        s.block_end,
                                        reinterpret_cast<const uint8_t*>(s.signature.data()),
                                        static_cast<uint16_t>(s.signature.size()),
                                        s.data_offset,
                                        s.data_length};
        o.result = get_flash_data(place, reinterpret_cast<uint8_t*>(o.data));
        o.flash_reads = flash_reads;
        o.reads_outside_bracket = reads_outside_bracket;
        o.selector = cpu_mode_model_selector();
        o.output_port = keyboard_controller_model_output_port();
        o.decode = pci_bridge_model_decode();
        const bool sent = write(report[1], &o, sizeof o) == static_cast<ssize_t>(sizeof o);
        _exit(sent ? 0 : 1);
    }
    close(report[1]);
    Ran ran = {};
    EXPECT_EQ(read(report[0], &ran.outcome, sizeof ran.outcome),
              static_cast<ssize_t>(sizeof ran.outcome));
    close(report[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ran.log = blackbox::read_file(machine.path + "/ports.log");
    return ran;
}

// One call, found or not: the limit switch, the gate, the decode and back,
// in this order, with a ready controller polled once before each write
// (bridge registers 12C30034h at the start).
const std::string kBracketTrace =
    blackbox::read_file(blackbox::source_path("flashinv/tests/testdata/bracket.ports.log"));

// The bracket is closed again and was in force at every read.
void expect_bracket_closed(const Outcome& o, const std::string& name) {
    EXPECT_EQ(o.reads_outside_bracket, 0u) << name;
    EXPECT_EQ(o.selector, kSelectorReal) << name;
    EXPECT_EQ(o.output_port, kA20Off) << name;
    EXPECT_EQ(o.decode, kBridgeAtStart) << name;
}

const std::string kSig = "#Kel-Tom#";

struct SearchCase {
    const char* name;
    Search search;
    uint16_t result;
    std::string data; // the destination afterwards
};

TEST(FlashSearch, BoundsOccurrencesLengthsAndWrap) {
    ASSERT_FALSE(kBracketTrace.empty());
    // Nothing answers at address 0, so the bytes past FFFFFFFFh read FFh.
    const std::string kSigIntoZero = "#Kel\xFF\xFF";
    const SearchCase cases[] = {
        {"end below start: block_start itself",
         {{{0xFFFFC000, kSig + "ABCD"}}, 0xFFFFC000, 0, kSig, 9, 4},
         1,
         "ABCD...."},
        {"end below start: one byte later is not tested",
         {{{0xFFFFC001, kSig + "ABCD"}}, 0xFFFFC000, 0, kSig, 9, 4},
         0,
         "........"},
        {"signature starting at block_end",
         {{{0xFFFE1000, kSig + "XY"}}, 0xFFFE0F00, 0xFFFE1000, kSig, 9, 2},
         1,
         "XY......"},
        {"signature starting one past block_end",
         {{{0xFFFE1001, kSig + "XY"}}, 0xFFFE0F00, 0xFFFE1000, kSig, 9, 2},
         0,
         "........"},
        {"two occurrences: the lower one counts",
         {{{0xFFFE2000, kSig + "lo"}, {0xFFFE2100, kSig + "hi"}},
          0xFFFE1000,
          0xFFFE3000,
          kSig,
          9,
          2},
         1,
         "lo......"},
        {"a partial match just before the signature",
         {{{0xFFFE2000, "#Kel-" + kSig + "ok"}}, 0xFFFE1000, 0xFFFE3000, kSig, 9, 2},
         1,
         "ok......"},
        {"signature length 0: found at block_start",
         {{{0xFFFE5010, "data"}}, 0xFFFE5000, 0xFFFE6000, "", 0x10, 4},
         1,
         "data...."},
        {"data length 0: found, nothing copied",
         {{{0xFFFE2000, kSig + "ABCD"}}, 0xFFFE1000, 0xFFFE3000, kSig, 9, 0},
         1,
         "........"},
        {"data before the signature (offset wraps)",
         {{{0xFFFE2000, "ABCD" + kSig}}, 0xFFFE1000, 0xFFFE3000, kSig, 0xFFFFFFFCu, 4},
         1,
         "ABCD...."},
        {"data address wraps past FFFFFFFFh",
         {{{0xFFFFFFF0, kSig}, {0x000F0000, "wrap"}}, 0xFFFFFF00, 0xFFFFFFFE, kSig, 0x000F0010, 4},
         1,
         "wrap...."},
        {"signature straddles FFFFFFFFh",
         {{{0xFFFFFFFC, "#Kel"}, {0x000F0010, "ZZ"}},
          0xFFFFFF00,
          0xFFFFFFFE,
          kSigIntoZero,
          0x000F0014,
          2},
         1,
         "ZZ......"},
        {"range ending at FFFFFFFFh finds its last byte",
         {{{0xFFFFFFFF, "#"}}, 0xFFFFFFF0, 0xFFFFFFFF, "#", 0, 1},
         1,
         "#......."},
        {"range ending at FFFFFFFFh stops when nothing is found",
         {{}, 0xFFFFFFF0, 0xFFFFFFFF, kSig, 0, 1},
         0,
         "........"},
    };
    for (const SearchCase& c : cases) {
        const Ran ran = run_search(c.search);
        EXPECT_EQ(ran.outcome.result, c.result) << c.name;
        EXPECT_EQ(std::string(ran.outcome.data), c.data) << c.name;
        EXPECT_EQ(ran.log, kBracketTrace) << c.name;
        expect_bracket_closed(ran.outcome, c.name);
    }
}

TEST(FlashSearch, EveryCallRunsTheWholeBracketInOrder) {
    for (bool present : {true, false}) {
        Search s = {{}, 0xFFFC0000, 0xFFFF7FFF, kSig, 9, 1};
        if (present)
            s.memory.push_back({0xFFFC1234, kSig + "v"});
        const Ran ran = run_search(s);
        const char* name = present ? "found" : "not found";
        EXPECT_EQ(ran.outcome.result, present ? 1 : 0) << name;
        EXPECT_EQ(ran.log, kBracketTrace) << name;
        expect_bracket_closed(ran.outcome, name);
        // The longest search of the part table reads each candidate once
        // when nothing in it resembles the signature.
        if (!present) {
            EXPECT_EQ(ran.outcome.flash_reads, 0xFFFF7FFFul - 0xFFFC0000ul + 1);
        }
    }
}

TEST(FlashSearch, StuckKeyboardControllerCostsTheBoundedPollsAndStillGetsItsWrites) {
    Search s = {{{0xFFFE1000, kSig + "v"}}, 0xFFFE1000, 0, kSig, 9, 1, true};
    const Ran ran = run_search(s);
    EXPECT_EQ(ran.outcome.result, 1);
    EXPECT_EQ(ran.outcome.data[0], 'v');
    expect_bracket_closed(ran.outcome, "stuck");

    // Each status poll is one line: the bracket's trace with every ready
    // poll replaced by kKbcMaxPolls busy ones.
    std::string busy;
    for (uint32_t i = 0; i < kKbcMaxPolls; ++i)
        busy += "in8 0064 02\n";
    EXPECT_EQ(ran.log, blackbox::replace_all(kBracketTrace, "in8 0064 00\n", busy));
}

} // namespace
