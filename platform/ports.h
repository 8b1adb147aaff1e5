// SPDX-License-Identifier: MIT
// I/O port access.
//
// The logic that drives the keyboard controller, the PCI configuration ports,
// the timer, the speaker and the diagnostic port is written against these four
// calls. The dos binding executes IN/OUT; the host binding is the port model of
// the machine directory (platform/host/port_model.cpp), which touches no real
// port and logs every access to the machine's ports.log.
//
// Each device's ports and bits are named once, for the logic, the host models
// and the tests alike: platform/keyboard_controller.h, pci_config.h,
// isa_bridge.h, interval_timer.h, system_control_port.h and diagnostic_port.h.
#ifndef FWKIT_PLATFORM_PORTS_H
#define FWKIT_PLATFORM_PORTS_H

#include <stdint.h>

uint8_t port_in8(uint16_t port);
void port_out8(uint16_t port, uint8_t value);
uint32_t port_in32(uint16_t port);
void port_out32(uint16_t port, uint32_t value);

#endif
