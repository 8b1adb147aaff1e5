// Timer channel 2 and system control port B, which drive the PC speaker.
// Port 61h keeps the value last written (30h at power-on, refresh and
// channel 2 output bits as a resting PC reads them).
#include "platform/host/port_devices.h"

namespace {

uint8_t port61 = 0x30;

bool claims(uint16_t port) { return port == 0x42 || port == 0x43 || port == 0x61; }
uint32_t read(uint16_t port, int) { return port == 0x61 ? port61 : 0xFF; }
void write(uint16_t port, int, uint32_t value) {
    if (port == 0x61)
        port61 = static_cast<uint8_t>(value);
}

}  // namespace

const PortDevice speaker_device = {"speaker", claims, read, write};
