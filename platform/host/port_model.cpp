// SPDX-License-Identifier: MIT
// Host binding of platform/ports.h: the port model.
//
// Every access is answered by a device model and, when a machine directory is
// given, appended to its ports.log, one line each:
//
//   in8 0064 00          a byte read: port, value read (hexadecimal)
//   out8 0060 df         a byte write: port, value written
//   in32 0cfc 00030000   a dword read
//   out32 0cf8 8000384c  a dword write
//
// Ports are four hexadecimal digits, values two (8-bit) or eight (32-bit),
// lower case. Other events are logged by their own bindings in the same file:
//
//   cpu-mode 08          a segment-limit switch to selector 08h (big real
//                        mode; 10h: back to real-mode limits), cpu_mode.cpp
//
// No real port is ever touched.
#include "platform/ports.h"
#include "platform/host/machine.h"
#include "platform/host/port_devices.h"

namespace {

const PortDevice* const kDevices[] = {
    &pci_bridge_device,
    &keyboard_controller_device,
    &speaker_device,
};

const PortDevice* device_for(uint16_t port) {
    for (const PortDevice* d : kDevices)
        if (d->claims(port))
            return d;
    return nullptr;
}

uint32_t read_port(uint16_t port, int width) {
    const PortDevice* d = device_for(port);
    uint32_t all_ones = width == 8 ? 0xFFu : 0xFFFFFFFFu;
    uint32_t value = d ? d->read(port, width) & all_ones : all_ones;
    if (width == 8)
        machine_log("in8 %04x %02x", port, static_cast<unsigned>(value));
    else
        machine_log("in32 %04x %08x", port, static_cast<unsigned>(value));
    return value;
}

void write_port(uint16_t port, int width, uint32_t value) {
    if (width == 8)
        machine_log("out8 %04x %02x", port, static_cast<unsigned>(value & 0xFF));
    else
        machine_log("out32 %04x %08x", port, static_cast<unsigned>(value));
    if (const PortDevice* d = device_for(port))
        d->write(port, width, value);
}

} // namespace

uint8_t port_in8(uint16_t port) {
    return static_cast<uint8_t>(read_port(port, 8));
}
void port_out8(uint16_t port, uint8_t value) {
    write_port(port, 8, value);
}
uint32_t port_in32(uint16_t port) {
    return read_port(port, 32);
}
void port_out32(uint16_t port, uint32_t value) {
    write_port(port, 32, value);
}
