// SPDX-License-Identifier: MIT
// tonea and toneb under DOSBox: both end, and the PC speaker output captured
// through SDL's disk audio driver (16-bit stereo at 22050 Hz) holds the
// tables' tones. A tone lasts its played duration give or take one BIOS
// timer tick (the DOS clock's step, about 55 ms) and a little mixer slack.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/blackbox/runner.h"
#include "tests/dos/dosbox.h"

namespace {

const double kRate = 22050;

struct Tone {
    double hz;
    double ms;
    size_t first = 0, last = 0; // samples of the run's first and last rising edge
};

// How long a square wave sounds whose rising edges run from sample `first`
// to sample `last`, `period` samples apart: up to one period past its last
// edge.
double sounding_ms(size_t first, size_t last, double period) {
    return (double(last - first) + period) * 1000 / kRate;
}

// A dropout of the capture on a loaded machine (a few milliseconds of lost or
// repeated samples) splits one tone into two runs of the same frequency; the
// tables never play one frequency twice in a row, so such neighbours are one
// tone, and it lasts from the first run's start to the second's end.
std::vector<Tone> joined(const std::vector<Tone>& runs) {
    std::vector<Tone> tones;
    for (const Tone& run : runs) {
        if (!tones.empty()) {
            Tone& last = tones.back();
            const double gap_ms = double(run.first - last.last) * 1000 / kRate;
            if (std::fabs(run.hz - last.hz) < last.hz * 0.01 && gap_ms < 30) {
                const double period = kRate / last.hz;
                last.ms = sounding_ms(last.first, run.last, period);
                last.last = run.last;
                continue;
            }
        }
        tones.push_back(run);
    }
    return tones;
}

// The runs of a steady square wave: rising zero crossings whose spacing
// stays within 3 % of the run's first period, give or take two samples (a
// spacing is a whole number of samples, and DOSBox's speaker output spreads
// one tone's spacings over three neighbouring counts, 27 to 29 for 784 Hz).
std::vector<Tone> tones_in(const std::string& raw) {
    std::vector<int16_t> left;
    for (size_t i = 0; i + 3 < raw.size(); i += 4)
        left.push_back(static_cast<int16_t>(static_cast<uint8_t>(raw[i]) |
                                            static_cast<uint8_t>(raw[i + 1]) << 8));
    std::vector<size_t> rises;
    for (size_t i = 1; i < left.size(); ++i)
        if (left[i - 1] < 0 && left[i] >= 0)
            rises.push_back(i);
    std::vector<Tone> tones;
    size_t first = 0;
    for (size_t i = 1; i <= rises.size(); ++i) {
        bool ends = i == rises.size();
        if (!ends && i - first >= 2) {
            double period = double(rises[first + 1] - rises[first]);
            ends = std::fabs(double(rises[i] - rises[i - 1]) - period) > period * 0.03 + 2;
        }
        if (ends) {
            size_t edges = i - first;
            if (edges >= 4) {
                double span = double(rises[i - 1] - rises[first]);
                double period = span / double(edges - 1);
                tones.push_back({kRate / period, sounding_ms(rises[first], rises[i - 1], period),
                                 rises[first], rises[i - 1]});
            }
            first = i;
        }
    }
    return joined(tones);
}

struct TonesCase {
    const char* program;
    std::vector<Tone> table; // frequency, duration played
};

void PrintTo(const TonesCase& c, std::ostream* os) {
    *os << c.program;
}

class DosTones : public testing::TestWithParam<TonesCase> {};

TEST_P(DosTones, EndAndSoundTheTable) {
    blackbox::TempDir capture;
    dosbox::Options o;
    o.audio_capture = capture.path + "/audio.raw";
    dosbox::Session s(o);
    int step = s.add_step();
    s.run_program(step, std::string(GetParam().program) + ".COM", {});
    s.line(step, "C:\\BIN\\DELAY.COM 400 < IN.TXT");
    ASSERT_TRUE(s.run());
    EXPECT_TRUE(s.result(step).finished);
    EXPECT_GE(s.result(step).exit_code, 0); // ended (the code itself is not defined)

    std::vector<Tone> heard = tones_in(blackbox::read_file(o.audio_capture));
    ASSERT_EQ(heard.size(), GetParam().table.size());
    for (size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE("tone " + std::to_string(i + 1));
        const Tone& want = GetParam().table[i];
        EXPECT_NEAR(heard[i].hz, want.hz, want.hz * 0.01);
        EXPECT_NEAR(heard[i].ms, want.ms, 65.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, DosTones,
                         testing::Values(TonesCase{"TONEA", {{523, 75}, {392, 75}, {440, 75}}},
                                         TonesCase{"TONEB", {{784, 250}, {392, 250}}}),
                         [](const testing::TestParamInfo<TonesCase>& i) {
                             return std::string(i.param.program);
                         });

} // namespace
