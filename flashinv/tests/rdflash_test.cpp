// get_flash_data and its bracket against a model machine: a sparse physical
// address space (FFh where nothing is placed), a keyboard controller, the
// bridge's registers 4Ch-4Fh and the segment-limit switch. The model checks at
// every flash read that the whole bracket is in force, and records the trace
// of everything else.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "flashinv/big_real.h"
#include "flashinv/rdflash.h"
#include "platform/cpu_mode.h"
#include "platform/flat_memory.h"
#include "platform/isa_bridge.h"
#include "platform/ports.h"

namespace {

constexpr uint32_t kBridgeAtStart = 0x12C30034u; // 4Eh holds C3h

struct ModelMachine {
    std::map<uint32_t, uint8_t> memory;
    uint8_t selector = kSelectorReal;
    uint8_t a20_port = kA20Off;
    bool kbc_stuck = false;      // input buffer never empties
    bool kbc_command_d1 = false; // next data byte goes to the output port
    unsigned long polls = 0;
    uint32_t config_address = 0;
    uint32_t bridge = kBridgeAtStart;
    std::vector<std::string> trace;
    unsigned long flash_reads = 0;
    std::vector<std::string> faults;

    void note(const char* fmt, unsigned value) {
        char line[64];
        std::snprintf(line, sizeof line, fmt, value);
        trace.push_back(line);
    }
    void fault(const std::string& what) { faults.push_back(what); }
    uint8_t reg4e() const { return static_cast<uint8_t>(bridge >> 16); }
};

ModelMachine m;

} // namespace

uint8_t read_flat_byte(uint32_t address) {
    ++m.flash_reads;
    if (m.selector != kSelectorFlat || m.a20_port != kA20On || m.reg4e() != 0xE4)
        m.fault("flash read outside the bracket");
    auto it = m.memory.find(address);
    return it == m.memory.end() ? 0xFF : it->second;
}

void set_cpu_mode(uint8_t selector) {
    m.selector = selector;
    m.note("cpu-mode %02x", selector);
}

SavedInterruptFlag disable_interrupts() {
    return {false};
}
void restore_interrupts(const SavedInterruptFlag&) {}

uint8_t port_in8(uint16_t port) {
    if (port != kKbcStatusPort)
        m.fault("unexpected in8");
    ++m.polls;
    return m.kbc_stuck ? kKbcStatusInputFull : 0x00;
}

void port_out8(uint16_t port, uint8_t value) {
    if (m.reg4e() != static_cast<uint8_t>(kBridgeAtStart >> 16))
        m.fault("keyboard controller used while the decode is widened");
    if (port == kKbcStatusPort) {
        m.kbc_command_d1 = value == kKbcWriteOutputPort;
        m.note("kbc-command %02x", value);
    } else if (port == kKbcDataPort) {
        if (m.kbc_command_d1)
            m.a20_port = value;
        m.kbc_command_d1 = false;
        m.note("kbc-data %02x", value);
    } else {
        m.fault("unexpected out8");
    }
}

uint32_t port_in32(uint16_t port) {
    if (port != kPciConfigDataPort || m.config_address != kBridgeDecodeAddress)
        m.fault("unexpected in32");
    m.note("pci-read %08x", m.bridge);
    return m.bridge;
}

void port_out32(uint16_t port, uint32_t value) {
    if (port == kPciConfigAddressPort) {
        m.config_address = value;
        m.note("pci-address %08x", value);
    } else if (port == kPciConfigDataPort && m.config_address == kBridgeDecodeAddress) {
        if ((value & kDecodeKeep) != (kBridgeAtStart & kDecodeKeep))
            m.fault("registers 4Ch, 4Dh or 4Fh changed");
        m.bridge = value;
        m.note("pci-write %08x", value);
    } else {
        m.fault("unexpected out32");
    }
}

namespace {

class FlashSearch : public ::testing::Test {
  protected:
    void SetUp() override { m = ModelMachine(); }

    void place(uint32_t address, const std::string& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i)
            m.memory[address + static_cast<uint32_t>(i)] = static_cast<uint8_t>(bytes[i]);
    }

    // The bracket is closed again and was in force at every read.
    void expect_bracket_closed() {
        EXPECT_EQ(m.faults, std::vector<std::string>{});
        EXPECT_EQ(m.selector, kSelectorReal);
        EXPECT_EQ(m.a20_port, kA20Off);
        EXPECT_EQ(m.bridge, kBridgeAtStart);
    }
};

const std::string kSig = "#Kel-Tom#";

struct SearchCase {
    const char* name;
    std::vector<std::pair<uint32_t, std::string>> memory;
    uint32_t block_start, block_end;
    std::string signature;
    uint32_t data_offset;
    uint16_t data_length;
    uint16_t result;
    std::string data; // the destination afterwards (starts as "........")
};

TEST_F(FlashSearch, BoundsOccurrencesLengthsAndWrap) {
    const SearchCase cases[] = {
        {"end below start: block_start itself",
         {{0xFFFFC000, kSig + "ABCD"}},
         0xFFFFC000,
         0,
         kSig,
         9,
         4,
         1,
         "ABCD...."},
        {"end below start: one byte later is not tested",
         {{0xFFFFC001, kSig + "ABCD"}},
         0xFFFFC000,
         0,
         kSig,
         9,
         4,
         0,
         "........"},
        {"signature starting at block_end",
         {{0x1000, kSig + "XY"}},
         0x0F00,
         0x1000,
         kSig,
         9,
         2,
         1,
         "XY......"},
        {"signature starting one past block_end",
         {{0x1001, kSig + "XY"}},
         0x0F00,
         0x1000,
         kSig,
         9,
         2,
         0,
         "........"},
        {"two occurrences: the lower one counts",
         {{0x2000, kSig + "lo"}, {0x2100, kSig + "hi"}},
         0x1000,
         0x3000,
         kSig,
         9,
         2,
         1,
         "lo......"},
        {"a partial match just before the signature",
         {{0x2000, "#Kel-" + kSig + "ok"}},
         0x1000,
         0x3000,
         kSig,
         9,
         2,
         1,
         "ok......"},
        {"signature length 0: found at block_start",
         {{0x5010, "data"}},
         0x5000,
         0x6000,
         "",
         0x10,
         4,
         1,
         "data...."},
        {"data length 0: found, nothing copied",
         {{0x2000, kSig + "ABCD"}},
         0x1000,
         0x3000,
         kSig,
         9,
         0,
         1,
         "........"},
        {"data before the signature (offset wraps)",
         {{0x2000, "ABCD" + kSig}},
         0x1000,
         0x3000,
         kSig,
         0xFFFFFFFCu,
         4,
         1,
         "ABCD...."},
        {"data address wraps past FFFFFFFFh",
         {{0xFFFFFFF0, kSig}, {0x00000000, "wrap"}},
         0xFFFFFF00,
         0xFFFFFFFE,
         kSig,
         0x10,
         4,
         1,
         "wrap...."},
        {"signature straddles FFFFFFFFh",
         {{0xFFFFFFFC, kSig + "ZZ"}},
         0xFFFFFF00,
         0xFFFFFFFE,
         kSig,
         9,
         2,
         1,
         "ZZ......"},
        {"range ending at FFFFFFFFh finds its last byte",
         {{0xFFFFFFFF, "#"}},
         0xFFFFFFF0,
         0xFFFFFFFF,
         "#",
         0,
         1,
         1,
         "#......."},
        {"range ending at FFFFFFFFh stops when nothing is found",
         {},
         0xFFFFFFF0,
         0xFFFFFFFF,
         kSig,
         0,
         1,
         0,
         "........"},
    };
    for (const SearchCase& c : cases) {
        SetUp();
        for (const auto& [address, bytes] : c.memory)
            place(address, bytes);
        char data[9] = "........";
        uint16_t result = get_flash_data(
            c.block_start, c.block_end, reinterpret_cast<const uint8_t*>(c.signature.data()),
            static_cast<uint16_t>(c.signature.size()), reinterpret_cast<uint8_t*>(data),
            c.data_offset, c.data_length);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(std::string(data), c.data) << c.name;
        expect_bracket_closed();
    }
}

// One call, found or not: the limit switch, the gate, the decode and back,
// in this order (status polls are counted, not traced).
TEST_F(FlashSearch, EveryCallRunsTheWholeBracketInOrder) {
    const std::vector<std::string> bracket_open = {
        "cpu-mode 08",       "kbc-command d1",       "kbc-data df",       "pci-address 8000384c",
        "pci-read 12c30034", "pci-address 8000384c", "pci-write 12e40034"};
    const std::vector<std::string> bracket_close = {"pci-address 8000384c", "pci-write 12c30034",
                                                    "cpu-mode 10", "kbc-command d1", "kbc-data dd"};
    std::vector<std::string> one_call = bracket_open;
    one_call.insert(one_call.end(), bracket_close.begin(), bracket_close.end());

    for (bool present : {true, false}) {
        SetUp();
        if (present)
            place(0xFFFC1234, kSig + "v");
        uint8_t data[1] = {0};
        get_flash_data(0xFFFC0000, 0xFFFF7FFF, reinterpret_cast<const uint8_t*>(kSig.data()), 9,
                       data, 9, 1);
        EXPECT_EQ(m.trace, one_call) << (present ? "found" : "not found");
        EXPECT_EQ(m.polls, 4u); // a ready controller: one poll before each write
        expect_bracket_closed();
    }
    // The longest search of the part table reads each candidate once when
    // nothing in it resembles the signature.
    EXPECT_EQ(m.flash_reads, 0xFFFF7FFFul - 0xFFFC0000ul + 1);
}

TEST_F(FlashSearch, StuckKeyboardControllerCostsTheBoundedPollsAndStillGetsItsWrites) {
    m.kbc_stuck = true;
    place(0x1000, kSig + "v");
    uint8_t data[1] = {0};
    EXPECT_EQ(
        get_flash_data(0x1000, 0, reinterpret_cast<const uint8_t*>(kSig.data()), 9, data, 9, 1), 1);
    EXPECT_EQ(data[0], 'v');
    EXPECT_EQ(m.polls, 4ul * kKbcMaxPolls);
    EXPECT_EQ(m.trace[1], "kbc-command d1");
    EXPECT_EQ(m.trace[2], "kbc-data df");
    expect_bracket_closed();
}

} // namespace
