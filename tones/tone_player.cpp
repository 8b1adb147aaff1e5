#include "tones/tone_player.h"

#include "platform/clock.h"
#include "platform/ports.h"

namespace {

constexpr uint16_t kTimerMode = 0x43;         // mode register of the interval timer
constexpr uint16_t kTimerCount2 = 0x42;       // count of channel 2, the speaker's
constexpr uint16_t kControlPortB = 0x61;      // bit 0 gates channel 2, bit 1 the speaker
constexpr uint8_t kChannel2SquareWave = 0xB6; // channel 2, low then high byte, mode 3
constexpr uint8_t kSpeakerOn = 0x03;

} // namespace

void play_sequence(const ToneStep* table) {
    for (const ToneStep* step = table; step->frequency != 0; ++step)
        play_tone(step->frequency, step->duration);
}

void play_tone(int16_t frequency, int16_t duration) {
    if (duration < MIN_TONE_MS)
        duration = MIN_TONE_MS;
    port_out8(kTimerMode, kChannel2SquareWave);
    uint16_t divisor = static_cast<uint16_t>(PIT_CLOCK_HZ / frequency);
    port_out8(kTimerCount2, static_cast<uint8_t>(divisor & 0xFF));
    port_out8(kTimerCount2, static_cast<uint8_t>(divisor >> 8));
    uint8_t kept = port_in8(kControlPortB);
    port_out8(kControlPortB, static_cast<uint8_t>(kept | kSpeakerOn));
    wait_ms(duration);
    port_out8(kControlPortB, kept);
}

void wait_ms(int32_t duration) {
    // Unsigned addition: wraps instead of overflowing; the comparison is signed.
    int32_t target =
        static_cast<int32_t>(static_cast<uint32_t>(clock_ms()) + static_cast<uint32_t>(duration));
    while (clock_ms() < target)
        clock_idle();
}
