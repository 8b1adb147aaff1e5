// SPDX-License-Identifier: MIT
// The devices of the host port model, one table entry each.
//
// port_model.cpp offers every access to the devices in table order; the first
// that claims the port answers it. Unclaimed ports read as all ones and ignore
// writes, as an empty ISA bus does.
#ifndef FWKIT_PLATFORM_HOST_PORT_DEVICES_H
#define FWKIT_PLATFORM_HOST_PORT_DEVICES_H

#include <stdint.h>

struct PortDevice {
    bool (*claims)(uint16_t port);
    uint32_t (*read)(uint16_t port, int width);              // width: 8 or 32
    void (*write)(uint16_t port, int width, uint32_t value); // width: 8 or 32
};

extern const PortDevice pci_bridge_device;          // 0CF8h-0CFFh, the bridge's 4Ch-4Fh
extern const PortDevice keyboard_controller_device; // 60h/64h
extern const PortDevice speaker_device;             // 42h, 43h, 61h

#endif
