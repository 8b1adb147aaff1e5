// SPDX-License-Identifier: MIT
// The PCI-to-ISA bridge's BIOS decode: registers 4Ch-4Fh of bus 0, device 7,
// function 0, read and written as one dword. Register 4Eh chooses which BIOS
// ranges the bridge forwards to the flash device; E4h forwards the whole
// device.
#ifndef FWKIT_PLATFORM_ISA_BRIDGE_H
#define FWKIT_PLATFORM_ISA_BRIDGE_H

#include <stdint.h>

#include "platform/pci_config.h"

constexpr uint8_t kBridgeBus = 0;
constexpr uint8_t kBridgeDevice = 7;
constexpr uint8_t kBridgeFunction = 0;
constexpr uint8_t kBridgeDecodeRegister = 0x4C; // the dword 4Ch-4Fh

constexpr uint32_t kBridgeDecodeAddress =
    pci_config_address(kBridgeBus, kBridgeDevice, kBridgeFunction, kBridgeDecodeRegister);
static_assert(kBridgeDecodeAddress == 0x8000384Cu, "bus 0, device 7, function 0, 4Ch");

// Widening the decode changes register 4Eh only: 4Ch, 4Dh and 4Fh are kept.
constexpr uint32_t kDecodeKeep = 0xFF00FFFFu;
constexpr uint32_t kDecodeWide = 0x00E40000u; // 4Eh := E4h

#endif
