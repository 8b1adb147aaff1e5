// SPDX-License-Identifier: MIT
// Locating the parent's block against a model of the first megabyte: a chain
// of memory control blocks, the shell's PSP and its environment block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/parent_env_locate.h"

namespace {

// The model behind the operations (function pointers take no context).
struct Memory {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(0x100000 + 0x10000, 0);
    uint16_t own_psp = 0;
    uint8_t major = 5, minor = 0;
    bool no_room = false;
    std::vector<uint8_t*> allocated;
} model;

size_t linear(uint16_t seg, uint16_t off) {
    return seg * 16u + off;
}

void poke_word(uint16_t seg, uint16_t off, uint16_t v) {
    model.bytes[linear(seg, off)] = static_cast<uint8_t>(v);
    model.bytes[linear(seg, off) + 1] = static_cast<uint8_t>(v >> 8);
}

// A memory control block in front of the block at `seg`.
void mcb(uint16_t seg, uint16_t owner, uint16_t paragraphs) {
    model.bytes[linear(seg - 1, 0)] = 'M';
    poke_word(seg - 1, 1, owner);
    poke_word(seg - 1, 3, paragraphs);
}

const ConventionalMemory kOps = {
    [] { return model.own_psp; },
    [](uint8_t* major, uint8_t* minor) {
        *major = model.major;
        *minor = model.minor;
    },
    [](uint16_t seg, uint16_t off) {
        return static_cast<uint16_t>(model.bytes[linear(seg, off)] |
                                     model.bytes[linear(seg, off) + 1] << 8);
    },
    [](uint16_t seg, uint8_t* dest, uint16_t n) {
        std::memcpy(dest, &model.bytes[linear(seg, 0)], n);
    },
    [](uint16_t seg, const uint8_t* src, uint16_t n) {
        std::memcpy(&model.bytes[linear(seg, 0)], src, n);
    },
    [](uint16_t n) -> uint8_t* {
        if (model.no_room)
            return nullptr;
        model.allocated.push_back(static_cast<uint8_t*>(std::malloc(n)));
        return model.allocated.back();
    },
};

// The shell at 0800h (its own block 20h paragraphs, its environment block of
// 44h paragraphs right behind it at 0821h), the program at 1000h.
constexpr uint16_t kShell = 0x0800, kShellEnv = 0x0821, kProgram = 0x1000;

class Locate : public testing::Test {
  protected:
    void SetUp() override {
        model = Memory();
        model.own_psp = kProgram;
        poke_word(kProgram, kPspParentSegment, kShell);
        mcb(kShell, kShell, 0x20);
        poke_word(kShell, kPspEnvironmentSegment, kShellEnv);
        mcb(kShellEnv, kShell, 0x44);
        std::memcpy(&model.bytes[linear(kShellEnv, 0)], "PATH=C:\\\0\0", 10);
    }
    void TearDown() override {
        for (uint8_t* p : model.allocated)
            std::free(p);
    }
    ParentEnvStatus locate(ParentBlock* b) { return locate_parent_env(kOps, b); }
};

TEST_F(Locate, FindsTheShellsBlockWithItsSizeFromTheMcb) {
    ParentBlock b{};
    uint8_t* copy = nullptr;
    ASSERT_EQ(fetch_parent_env(kOps, &b, &copy), ParentEnvStatus::ok);
    EXPECT_EQ(b.segment, kShellEnv);
    EXPECT_EQ(b.size, 0x44 * 16);
    EXPECT_EQ(std::memcmp(copy, "PATH=C:\\\0\0", 10), 0);
}

TEST_F(Locate, OldDosRuleTakesTheBlockBehindTheShell) {
    poke_word(kShell, kPspEnvironmentSegment, 0);
    const struct {
        uint8_t major, minor;
        ParentEnvStatus expected;
    } versions[] = {
        {2, 11, ParentEnvStatus::ok},
        {3, 20, ParentEnvStatus::ok},
        {3, 30, ParentEnvStatus::not_found}, // 3.30 no longer: zero means none
        {5, 0, ParentEnvStatus::not_found},
    };
    for (const auto& v : versions) {
        model.major = v.major;
        model.minor = v.minor;
        ParentBlock b{};
        EXPECT_EQ(locate(&b), v.expected) << int(v.major) << "." << int(v.minor);
        if (v.expected == ParentEnvStatus::ok) {
            EXPECT_EQ(b.segment, kShellEnv);
        }
    }
}

TEST_F(Locate, BlockOwnedBySomeoneElseIsNotFound) {
    mcb(kShellEnv, 0x0900, 0x44);
    ParentBlock b{};
    EXPECT_EQ(locate(&b), ParentEnvStatus::not_found);
}

TEST_F(Locate, SizeWrappingTo16BitZeroIsNotFound) {
    mcb(kShellEnv, kShell, 0x1000);
    ParentBlock b{};
    EXPECT_EQ(locate(&b), ParentEnvStatus::not_found);
}

TEST_F(Locate, NoMemoryForTheCopy) {
    model.no_room = true;
    ParentBlock b{};
    uint8_t* copy = nullptr;
    EXPECT_EQ(fetch_parent_env(kOps, &b, &copy), ParentEnvStatus::no_memory);
}

} // namespace
