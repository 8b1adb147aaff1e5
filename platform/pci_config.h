// SPDX-License-Identifier: MIT
// PCI configuration mechanism #1: a dword written to the address port selects
// a device's register, the data port then reads or writes it.
#ifndef FWKIT_PLATFORM_PCI_CONFIG_H
#define FWKIT_PLATFORM_PCI_CONFIG_H

#include <stdint.h>

constexpr uint16_t kPciConfigAddressPort = 0x0CF8;
constexpr uint16_t kPciConfigDataPort = 0x0CFC;
constexpr uint16_t kPciConfigLastPort = 0x0CFF; // the data port is a dword wide

constexpr uint32_t kPciConfigEnable = 0x80000000u;

// The address port's value for a dword register: enable bit, bus 23-16,
// device 15-11, function 10-8, register 7-2.
constexpr uint32_t pci_config_address(uint8_t bus, uint8_t device, uint8_t function, uint8_t reg) {
    return kPciConfigEnable | uint32_t{bus} << 16 | uint32_t(device & 0x1F) << 11 |
           uint32_t(function & 0x07) << 8 | uint32_t(reg & 0xFC);
}

#endif
