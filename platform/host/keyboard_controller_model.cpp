// The 8042 keyboard controller as far as the A20 gate uses it: the status port
// reads 00h (input buffer empty), commands and data are accepted.
#include "platform/host/port_devices.h"
#include "platform/keyboard_controller.h"

namespace {

bool claims(uint16_t port) {
    return port == kKbcDataPort || port == kKbcStatusPort;
}
uint32_t read(uint16_t, int) {
    return 0x00; // never kKbcStatusInputFull
}
void write(uint16_t, int, uint32_t) {}

} // namespace

const PortDevice keyboard_controller_device = {"keyboard-controller", claims, read, write};
