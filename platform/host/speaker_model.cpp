// SPDX-License-Identifier: MIT
// Timer channel 2 and system control port B, which drive the PC speaker.
//
// Port 61h keeps the value last written (30h at power-on, refresh and channel
// 2 output bits as a resting PC reads them). Channel 2 is programmed through
// 43h and 42h as the 8254 takes it. The speaker sounds while bits 0 (gate)
// and 1 (speaker data) of 61h are set and channel 2 holds a count; what it
// sounds goes to the machine's speaker.wav, or without a machine to the host's
// own speaker.
//
// A program interrupted by SIGINT, SIGTERM or SIGHUP in the middle of a tone
// must not leave the speaker sounding: from the time channel 2 is set up or the
// speaker switched on until port 61h is written silent again, a handler is ready to
// write port 61h back to the value it had before the tone (logging that write
// like any other), to finish speaker.wav and to end the program by the signal.
// The device's state changes with these signals blocked, so the handler always
// sees it whole.
#include "platform/clock.h"
#include "platform/host/ending_signals.h"
#include "platform/host/machine.h"
#include "platform/host/pc_speaker.h"
#include "platform/host/port_devices.h"
#include "platform/host/speaker_wav.h"
#include "platform/interval_timer.h"
#include "platform/system_control_port.h"

#include <signal.h>

namespace {

uint8_t port61 = kPortBRefreshToggle | kPortBTimer2Output;

// Channel 2 of the timer.
uint8_t access_mode = kTimerAccessLowHigh;
bool high_byte_next = false;
uint8_t low_byte = 0;
bool counting = false; // a count has been loaded since the last mode write
uint32_t count = 0;    // 0 counts as 65536

// The sound: on or off since `segment_start_ms`.
bool sounding = false;
uint32_t sounding_count = 0;
int32_t segment_start_ms = 0;
bool wav_open = false;
bool wav_tried = false; // speaker.wav is opened once, at the first tone
int32_t wav_origin_ms = 0;

// The interruption guard.
bool handlers_installed = false;
bool tone_pending = false; // set up for a tone and not yet silenced
uint8_t port61_before = 0; // what the guard restores

// Whether a machine directory stands for the PC; looked up once, before any
// signal handler may need it.
bool with_machine() {
    static const bool machine = machine_dir() != nullptr;
    return machine;
}

uint32_t samples_at(int32_t ms) {
    return static_cast<uint32_t>(static_cast<uint64_t>(ms - wav_origin_ms) * kSpeakerWavRate /
                                 1000);
}

// Renders the segment that ends now and starts the next one.
void update_sound() {
    bool now_sounding = (port61 & kPortBSpeakerOn) == kPortBSpeakerOn && counting;
    if (now_sounding == sounding && (!sounding || count == sounding_count))
        return;
    int32_t now = clock_ms();
    if (with_machine()) {
        if (wav_open) {
            uint32_t samples = samples_at(now) - samples_at(segment_start_ms);
            if (sounding)
                speaker_wav_tone(sounding_count, samples);
            else
                speaker_wav_silence(samples);
        } else if (now_sounding && !wav_tried) {
            wav_tried = true;
            char path[4096];
            wav_open =
                machine_path(MachineFile::speaker_wav, path, sizeof path) && speaker_wav_open(path);
            wav_origin_ms = now;
        }
    } else {
        pc_speaker_open();
        pc_speaker_sound(now_sounding, count);
    }
    sounding = now_sounding;
    sounding_count = count;
    segment_start_ms = now;
}

// Appends "out8 0061 VV" (port B) to ports.log with async-signal-safe calls only, in
// the port model's format.
void log_port61_write(uint8_t value) {
    const char* hex = "0123456789abcdef";
    char line[] = "out8 PPPP VV\n";
    for (int digit = 0; digit < 4; ++digit)
        line[5 + digit] = hex[(kSystemControlPortB >> (12 - 4 * digit)) & 15];
    line[10] = hex[value >> 4];
    line[11] = hex[value & 15];
    machine_log_write(line, sizeof line - 1);
}

void on_signal(int sig) {
    if (tone_pending) {
        log_port61_write(port61_before);
        port61 = port61_before;
        update_sound();
        tone_pending = false;
    }
    signal(sig, SIG_DFL);
    raise(sig); // delivered when the handler returns: the program ends by it
}

void install_handlers() {
    if (handlers_installed)
        return;
    handlers_installed = true;
    machine_log_prepare();
    struct sigaction action = {};
    action.sa_handler = on_signal;
    action.sa_mask = ending_signal_set();
    for (int sig : kEndingSignals) {
        struct sigaction old;
        catch_ending_signal(sig, action, &old);
    }
}

// Readies the guard for a tone that is being set up or switched on.
void guard_tone() {
    install_handlers();
    if (!tone_pending) {
        tone_pending = true;
        port61_before = port61;
    }
}

void write_mode(uint8_t value) {
    if (timer_mode_channel(value) != kTimerChannel2)
        return;
    uint8_t access = timer_mode_access(value);
    if (access == kTimerAccessLatch)
        return; // the count goes on
    access_mode = access;
    high_byte_next = access == kTimerAccessHigh;
    counting = false; // a new mode stops the count until it is loaded
    guard_tone();
}

void write_count(uint8_t value) {
    if (!high_byte_next) {
        low_byte = value;
        if (access_mode == kTimerAccessLowHigh) {
            high_byte_next = true;
            return;
        }
        count = value;
    } else {
        count = access_mode == kTimerAccessLowHigh ? uint32_t{low_byte} | uint32_t{value} << 8
                                                   : uint32_t{value} << 8;
        high_byte_next = access_mode == kTimerAccessHigh;
    }
    counting = true;
}

bool claims(uint16_t port) {
    return port == kTimerCount2Port || port == kTimerModePort || port == kSystemControlPortB;
}

uint32_t read(uint16_t port, int) {
    return port == kSystemControlPortB ? port61 : 0xFF;
}

void write(uint16_t port, int, uint32_t value) {
    const sigset_t block = ending_signal_set();
    sigset_t old;
    sigprocmask(SIG_BLOCK, &block, &old);
    with_machine();
    uint8_t byte = static_cast<uint8_t>(value);
    if (port == kTimerModePort) {
        write_mode(byte);
    } else if (port == kTimerCount2Port) {
        write_count(byte);
    } else {
        if ((byte & kPortBSpeakerOn) == kPortBSpeakerOn)
            guard_tone();
        else
            tone_pending = false;
        port61 = byte;
    }
    update_sound();
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

} // namespace

const PortDevice speaker_device = {claims, read, write};
