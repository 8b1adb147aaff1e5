// SPDX-License-Identifier: MIT
#include "platform/host/pc_speaker.h"
#include "platform/interval_timer.h"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

namespace {

enum class Driver { none, evdev, console };

// Set even when no driver is found, so a failed search is not repeated.
bool opened = false;
Driver driver = Driver::none;
int speaker_fd = -1;

// The kernel fills a bit map of sound codes, eight to a byte: SND_TONE is 2, so the test is bit 2
// of byte 0.
bool has_tone(int fd) {
    unsigned char bits[SND_MAX / 8 + 1] = {0};
    if (ioctl(fd, EVIOCGBIT(EV_SND, sizeof bits), bits) < 0)
        return false;
    return bits[SND_TONE / 8] & (1u << (SND_TONE % 8));
}

bool open_evdev() {
    char path[64] = "/dev/input/by-path/platform-pcspkr-event-spkr";
    // Round -1 tries the by-path name set above; rounds 0 to 31 overwrite it with event0 to
    // event31.
    for (int n = -1; n < 32; ++n) {
        if (n >= 0)
            std::snprintf(path, sizeof path, "/dev/input/event%d", n);
        int fd = open(path, O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (has_tone(fd)) {
            speaker_fd = fd;
            return true;
        }
        close(fd);
    }
    return false;
}

bool open_console() {
    const char* const paths[] = {"/dev/tty0", "/dev/vc/0", "/dev/console"};
    for (const char* path : paths) {
        // O_NOCTTY keeps the console from becoming the program's controlling terminal.
        int fd = open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        // A count of 0 silences, so this probe makes no sound while showing whether the ioctl is
        // accepted.
        if (ioctl(fd, KIOCSOUND, 0) == 0) {
            speaker_fd = fd;
            return true;
        }
        close(fd);
    }
    return false;
}

} // namespace

void pc_speaker_open() {
    if (opened)
        return;
    opened = true;
    if (open_evdev())
        driver = Driver::evdev;
    else if (open_console())
        driver = Driver::console;
}

// Needs pc_speaker_open() first; until a driver is found, it does nothing.
void pc_speaker_sound(bool on, uint32_t divisor) {
    uint32_t counts = divisor ? divisor : 65536;
    if (driver == Driver::evdev) {
        input_event ev{};
        ev.type = EV_SND;
        ev.code = SND_TONE;
        // Adding half the divisor rounds to the nearest hertz: with a clock of 1193182 Hz, 65536
        // counts give 1225950 / 65536 = 18. A value of 0 stops the tone.
        ev.value = on ? static_cast<int>((kPitClockHz + counts / 2) / counts) : 0;
        if (write(speaker_fd, &ev, sizeof ev) != static_cast<ssize_t>(sizeof ev))
            return; // the device went away: nothing sounds
    } else if (driver == Driver::console) {
        // The console takes the divisor itself; 0 silences. 65536 does not fit
        // its 16 bits, so the lowest tone is played as 65535.
        unsigned long arg = on ? (counts > 0xFFFF ? 0xFFFF : counts) : 0;
        ioctl(speaker_fd, KIOCSOUND, arg);
    }
}
