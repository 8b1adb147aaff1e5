// SPDX-License-Identifier: MIT
// The 8254 programmable interval timer as the PC speaker uses it: channel 2,
// programmed through the mode port and loaded through its count port.
#ifndef FWKIT_PLATFORM_INTERVAL_TIMER_H
#define FWKIT_PLATFORM_INTERVAL_TIMER_H

#include <stdint.h>

constexpr uint16_t kTimerCount2Port = 0x42;
constexpr uint16_t kTimerModePort = 0x43;

constexpr int32_t kPitClockHz = 1193180; // the timer's input clock

// A mode byte: channel 7-6, access 5-4, mode 3-1, BCD 0 (binary here).
constexpr uint8_t kTimerChannel2 = 2;
constexpr uint8_t kTimerAccessLatch = 0;   // latch the count; no new mode
constexpr uint8_t kTimerAccessLow = 1;     // low byte only
constexpr uint8_t kTimerAccessHigh = 2;    // high byte only
constexpr uint8_t kTimerAccessLowHigh = 3; // low byte, then high byte
constexpr uint8_t kTimerModeSquareWave = 3;

constexpr uint8_t timer_mode_byte(uint8_t channel, uint8_t access, uint8_t mode) {
    return static_cast<uint8_t>(channel << 6 | access << 4 | mode << 1);
}
constexpr uint8_t timer_mode_channel(uint8_t mode_byte) {
    return static_cast<uint8_t>(mode_byte >> 6);
}
constexpr uint8_t timer_mode_access(uint8_t mode_byte) {
    return static_cast<uint8_t>((mode_byte >> 4) & 3);
}

constexpr uint8_t kChannel2SquareWave =
    timer_mode_byte(kTimerChannel2, kTimerAccessLowHigh, kTimerModeSquareWave);
static_assert(kChannel2SquareWave == 0xB6, "channel 2, low then high byte, mode 3");

#endif
