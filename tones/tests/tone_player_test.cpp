// SPDX-License-Identifier: MIT
// The tone player against a recording port model and a simulated clock.
//
// The clock advances 1 ms at each clock_idle() and reads in steps of `tick`
// milliseconds (1 here, 55 for the DOS clock), so a tone's length is exact
// and the tests run in no time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/ports.h"
#include "tones/tone_player.h"

namespace {

struct Access {
    bool write;
    uint16_t port;
    uint8_t value;
    int32_t at_ms; // simulated time of the access
    bool operator==(const Access& o) const {
        return write == o.write && port == o.port && value == o.value;
    }
};

std::vector<Access> accesses;
uint8_t port61 = 0x30;
int32_t now_ms = 0;
int32_t tick_ms = 1;

void reset(uint8_t initial61 = 0x30, int32_t tick = 1, int32_t start = 0) {
    accesses.clear();
    port61 = initial61;
    tick_ms = tick;
    now_ms = start;
}

Access out(uint16_t port, uint8_t value) {
    return {true, port, value, 0};
}
Access in(uint16_t port, uint8_t value) {
    return {false, port, value, 0};
}

// The simulated time from the write that turns the speaker on to the next
// write to 61h.
std::vector<int32_t> tone_lengths() {
    std::vector<int32_t> lengths;
    int32_t on_at = -1;
    for (const Access& a : accesses) {
        if (!a.write || a.port != 0x61)
            continue;
        if (on_at < 0) {
            on_at = a.at_ms;
        } else {
            lengths.push_back(a.at_ms - on_at);
            on_at = -1;
        }
    }
    return lengths;
}

std::vector<uint16_t> divisors() {
    std::vector<uint16_t> d;
    for (size_t i = 0; i + 1 < accesses.size(); ++i)
        if (accesses[i].write && accesses[i].port == 0x42 && accesses[i + 1].port == 0x42) {
            d.push_back(static_cast<uint16_t>(accesses[i].value | accesses[i + 1].value << 8));
            ++i;
        }
    return d;
}

} // namespace

uint8_t port_in8(uint16_t port) {
    uint8_t v = port == 0x61 ? port61 : 0xFF;
    accesses.push_back({false, port, v, now_ms});
    return v;
}
void port_out8(uint16_t port, uint8_t value) {
    if (port == 0x61)
        port61 = value;
    accesses.push_back({true, port, value, now_ms});
}
uint32_t port_in32(uint16_t) {
    return 0xFFFFFFFFu;
}
void port_out32(uint16_t, uint32_t) {}
void clock_start() {
    now_ms = 0;
}
int32_t clock_ms() {
    return now_ms - now_ms % tick_ms;
}
void clock_idle() {
    ++now_ms;
}

TEST(TonePlayer, TableWhoseFirstFrequencyIsZeroPlaysNothing) {
    reset();
    const ToneStep table[] = {{0, 0}, {440, 100}, {0, 0}};
    play_sequence(table);
    EXPECT_TRUE(accesses.empty());
}

TEST(TonePlayer, PlaysStepsInOrderUpToTheEndStep) {
    reset();
    const ToneStep table[] = {{523, 31}, {392, 250}, {0, 0}, {440, 75}, {0, 0}};
    play_sequence(table);
    EXPECT_EQ(divisors(), (std::vector<uint16_t>{2281, 3043}));
    EXPECT_EQ(tone_lengths(), (std::vector<int32_t>{75, 250}));
    EXPECT_EQ(port61, 0x30);
}

TEST(TonePlayer, Tone440WritesModeDivisorThenGatesSpeakerAndRestores) {
    reset(0x30);
    play_tone(440, 100);
    EXPECT_EQ(accesses, (std::vector<Access>{out(0x43, 0xB6), out(0x42, 0x97), out(0x42, 0x0A),
                                             in(0x61, 0x30), out(0x61, 0x33), out(0x61, 0x30)}));
}

TEST(TonePlayer, Port61KeepsItsOtherBitsAndGetsItsValueBack) {
    struct Case {
        uint8_t before, during;
    };
    const Case cases[] = {{0x30, 0x33}, {0x00, 0x03}, {0xFC, 0xFF}, {0x31, 0x33},
                          {0x32, 0x33}, {0x33, 0x33}, {0xCD, 0xCF}};
    for (const Case& c : cases) {
        reset(c.before);
        play_tone(784, 75);
        ASSERT_EQ(accesses.size(), 6u);
        EXPECT_EQ(accesses[4], out(0x61, c.during)) << std::hex << int(c.before);
        EXPECT_EQ(accesses[5], out(0x61, c.before)) << std::hex << int(c.before);
    }
}

TEST(TonePlayer, DivisorIsClockOverFrequencyCutTo16Bits) {
    struct Case {
        int16_t frequency;
        uint16_t divisor;
    };
    const Case cases[] = {
        {523, 2281},
        {392, 3043},
        {440, 2711},
        {784, 1521},
        {19, 62798},
        {32767, 36},
        {18, 66287 & 0xFFFF}, // below the range: the low 16 bits of 66287
        {-440, static_cast<uint16_t>(-2711)},
    };
    for (const Case& c : cases) {
        reset();
        play_tone(c.frequency, 75);
        EXPECT_EQ(divisors(), std::vector<uint16_t>{c.divisor}) << c.frequency;
    }
}

TEST(TonePlayer, ToneLastsItsDurationButAtLeast75Ms) {
    struct Case {
        int16_t duration;
        int32_t played;
    };
    const Case cases[] = {{0, 75},    {31, 75}, {74, 75},     {75, 75},      {76, 76},
                          {250, 250}, {-1, 75}, {-32768, 75}, {32767, 32767}};
    for (const Case& c : cases) {
        reset();
        play_tone(440, c.duration);
        EXPECT_EQ(tone_lengths(), std::vector<int32_t>{c.played}) << c.duration;
    }
}

TEST(TonePlayer, CoarseClockMissesTheDurationByLessThanOneStep) {
    // The DOS clock moves in 55 ms steps; wherever in a step the tone begins,
    // its real length stays within one step of the duration.
    for (int32_t start = 0; start < 55; ++start) {
        for (int16_t duration : {75, 250}) {
            reset(0x30, 55, 1000 + start);
            play_tone(392, duration);
            std::vector<int32_t> lengths = tone_lengths();
            ASSERT_EQ(lengths.size(), 1u);
            EXPECT_LT(lengths[0] > duration ? lengths[0] - duration : duration - lengths[0], 55)
                << "start " << start << " duration " << duration;
        }
    }
}
