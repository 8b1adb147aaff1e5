// SPDX-License-Identifier: MIT
#include "tones/tone_player.h"

#include "platform/clock.h"
#include "platform/interval_timer.h"
#include "platform/ports.h"
#include "platform/system_control_port.h"

// Plays a table by handing each step to play_tone, which programs timer channel 2, turns the
// speaker on, blocks in wait_ms and writes the port's earlier value back, so one tone is over
// before the next begins.
void play_sequence(const ToneStep* table) {
    for (const ToneStep* step = table; step->frequency != 0; ++step)
        play_tone(step->frequency, step->duration);
}

void play_tone(int16_t frequency, int16_t duration) {
    if (duration < kMinToneMs)
        duration = kMinToneMs;
    port_out8(kTimerModePort, kChannel2SquareWave);
    uint16_t divisor = static_cast<uint16_t>(kPitClockHz / frequency);
    // The divisor goes out low byte first: 440 Hz gives 2711, which is 0x0A97, sent as 97 and then
    // 0A.
    port_out8(kTimerCount2Port, static_cast<uint8_t>(divisor & 0xFF));
    port_out8(kTimerCount2Port, static_cast<uint8_t>(divisor >> 8));
    uint8_t kept = port_in8(kSystemControlPortB);
    port_out8(kSystemControlPortB, static_cast<uint8_t>(kept | kPortBSpeakerOn));
    wait_ms(duration);
    port_out8(kSystemControlPortB, kept);
}

void wait_ms(int32_t duration) {
    // Unsigned addition: wraps instead of overflowing; the comparison is signed.
    int32_t target =
        static_cast<int32_t>(static_cast<uint32_t>(clock_ms()) + static_cast<uint32_t>(duration));
    while (clock_ms() < target)
        clock_idle();
}
