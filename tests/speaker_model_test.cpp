// SPDX-License-Identifier: MIT
// The speaker device of the port model: speaker.wav follows port 61h, with
// silence while the speaker is off between two tones.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/interval_timer.h"
#include "platform/ports.h"
#include "platform/system_control_port.h"
#include "tests/blackbox/runner.h"

namespace {

// Lengths in milliseconds of the stretches of sound and of silence.
std::vector<double> stretches_ms(const std::string& wav) {
    std::vector<double> out;
    bool sound = true;
    size_t run = 0;
    for (size_t i = 44; i + 1 < wav.size(); i += 2) {
        int16_t s = static_cast<int16_t>(uint8_t(wav[i]) | uint8_t(wav[i + 1]) << 8);
        if ((s != 0) != sound) {
            out.push_back(run * 1000.0 / 44100);
            sound = !sound;
            run = 0;
        }
        ++run;
    }
    out.push_back(run * 1000.0 / 44100);
    return out;
}

} // namespace

TEST(SpeakerModel, SilenceBetweenTonesAndSoundWhileBothBitsAreSet) {
    blackbox::TempDir machine;
    setenv("FWKIT_MACHINE", machine.path.c_str(), 1);
    port_out8(kTimerModePort, kChannel2SquareWave);
    port_out8(kTimerCount2Port, 0x97);
    port_out8(kTimerCount2Port, 0x0A);
    port_out8(kSystemControlPortB, 0x31); // the gate alone sounds nothing
    usleep(20000);
    port_out8(kSystemControlPortB, 0x33);
    usleep(40000);
    port_out8(kSystemControlPortB, 0x32); // the speaker bit alone sounds nothing
    usleep(30000);
    port_out8(kSystemControlPortB, 0x33);
    usleep(40000);
    port_out8(kSystemControlPortB, 0x30);
    unsetenv("FWKIT_MACHINE");

    std::vector<double> ms = stretches_ms(blackbox::read_file(machine.path + "/speaker.wav"));
    ASSERT_EQ(ms.size(), 3u); // tone, silence, tone: nothing before the first tone
    EXPECT_GE(ms[0], 39);
    EXPECT_GE(ms[1], 29);
    EXPECT_GE(ms[2], 39);
    for (double m : ms)
        EXPECT_LT(m, 40 + 55);
}
