// SPDX-License-Identifier: MIT
// romprobe against machine directories whose rom.bin holds the signature at
// the two places, near them, or in part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/blackbox/runner.h"

namespace {

const std::string kSignature = "#Kel-Tom#";

struct Placement {
    uint32_t address; // physical
    std::string bytes;
};

// A rom.bin of `size` bytes ending at FFFFFh, zero-filled, with the given bytes.
std::string rom(size_t size, const std::vector<Placement>& placements) {
    std::string image(size, '\0');
    // The image ends at the 1 MB line, so its size fixes where it starts: 0x10000 bytes give base
    // F0000h, which puts FC000h at offset 0xC000, while 0x20000 bytes give base E0000h.
    const uint32_t base = 0x100000 - static_cast<uint32_t>(size);
    for (const Placement& p : placements)
        image.replace(p.address - base, p.bytes.size(), p.bytes);
    return image;
}

blackbox::Result probe(const std::string& rom_bin, std::vector<std::string> args = {}) {
    blackbox::TempDir machine;
    // An empty string stands for a machine directory with no rom.bin at all, not for an empty
    // file.
    if (!rom_bin.empty())
        blackbox::write_file(machine.path + "/rom.bin", rom_bin);
    blackbox::Run run;
    run.program = "romprobe";
    run.args = args;
    run.machine = machine.path;
    return blackbox::run(run);
}

struct Case {
    const char* name;
    size_t size;
    std::vector<Placement> placements;
    int exit_code;
};

TEST(Romprobe, ExitCodeFollowsTheSignatureAtEitherPlace) {
    // Keeps the length at nine and changes only the last byte, so a comparison that stops one byte
    // early would fail these rows.
    const std::string eight = kSignature.substr(0, 8) + "!";
    const Case cases[] = {
        {"at F0000h only", 0x10000, {{0xF0000, kSignature}}, 1},
        {"at FC000h only", 0x10000, {{0xFC000, kSignature}}, 1},
        {"at both", 0x10000, {{0xF0000, kSignature}, {0xFC000, kSignature}}, 1},
        {"nowhere", 0x10000, {}, 2},
        {"one byte later", 0x10000, {{0xF0001, kSignature}, {0xFC001, kSignature}}, 2},
        {"one byte earlier", 0x10000, {{0xFBFFF, kSignature}}, 2},
        {"eight of nine bytes at both", 0x10000, {{0xF0000, eight}, {0xFC000, eight}}, 2},
        {"128 KB ROM, at F0000h", 0x20000, {{0xF0000, kSignature}}, 1},
        {"128 KB ROM, at E0000h only", 0x20000, {{0xE0000, kSignature}}, 2},
    };
    for (const Case& c : cases) {
        blackbox::Result r = probe(rom(c.size, c.placements));
        EXPECT_EQ(r.exit_code, c.exit_code) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err, "") << c.name;
    }
}

TEST(Romprobe, IgnoresItsArguments) {
    EXPECT_EQ(probe(rom(0x10000, {{0xFC000, kSignature}}), {"/x", "extra"}).exit_code, 1);
    EXPECT_EQ(probe(rom(0x10000, {}), {"/x"}).exit_code, 2);
}

TEST(Romprobe, MachineWithoutUsableRomIsNormalMode) {
    EXPECT_EQ(probe("").exit_code, 2); // no rom.bin: nothing mapped

    // The signature's 9 bytes plus 4096 zeros make the 4105 in the message. The signature is
    // present in the file, yet the odd size leaves the answer at normal mode.
    blackbox::Result odd = probe(kSignature + std::string(0x1000, '\0'));
    EXPECT_EQ(odd.exit_code, 2);
    EXPECT_NE(odd.err.find("rom.bin: holds 4105 bytes, not 64 KB or 128 KB"), std::string::npos)
        << odd.err;
}

} // namespace
