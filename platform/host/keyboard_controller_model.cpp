// SPDX-License-Identifier: MIT
// The 8042 keyboard controller as far as the A20 gate uses it: the status port
// reads 00h (input buffer empty; kKbcStatusInputFull while a test holds it
// full), commands and data are accepted, and a data byte after
// kKbcWriteOutputPort becomes the output port.
#include "platform/host/model_state.h"
#include "platform/host/port_devices.h"
#include "platform/keyboard_controller.h"

namespace {

uint8_t output_port = kA20Off;
bool output_port_next = false; // the last command was kKbcWriteOutputPort
bool input_full = false;

bool claims(uint16_t port) {
    return port == kKbcDataPort || port == kKbcStatusPort;
}

uint32_t read(uint16_t port, int) {
    return port == kKbcStatusPort && input_full ? kKbcStatusInputFull : 0x00;
}

void write(uint16_t port, int, uint32_t value) {
    const uint8_t byte = static_cast<uint8_t>(value);
    if (port == kKbcCommandPort) {
        output_port_next = byte == kKbcWriteOutputPort;
        return;
    }
    if (output_port_next)
        output_port = byte;
    output_port_next = false;
}

} // namespace

const PortDevice keyboard_controller_device = {claims, read, write};

uint8_t keyboard_controller_model_output_port() {
    return output_port;
}

void keyboard_controller_model_hold_input_full(bool held) {
    input_full = held;
}
