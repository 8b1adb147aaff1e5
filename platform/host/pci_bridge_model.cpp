// SPDX-License-Identifier: MIT
// The PCI-to-ISA bridge as configuration mechanism #1 shows it.
//
// Only the bridge's BIOS decode registers 4Ch-4Fh (platform/isa_bridge.h)
// exist. Their first value comes from the machine's pci.cfg (one hexadecimal
// dword), else 0. Every other configuration address reads as all ones, as an
// absent device does. Without a machine directory there is no bridge at all.
#include "platform/host/machine.h"
#include "platform/host/model_state.h"
#include "platform/host/port_devices.h"
#include "platform/isa_bridge.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool loaded = false;
bool present = false;
uint32_t address = 0;
uint32_t decode = 0;

void load() {
    if (loaded)
        return;
    loaded = true;
    present = machine_dir() != nullptr;
    if (FILE* f = machine_open(MachineFile::pci_cfg)) {
        char text[64] = {0};
        if (std::fgets(text, sizeof text, f))
            decode = static_cast<uint32_t>(std::strtoul(text, nullptr, 16));
        std::fclose(f);
    }
}

bool claims(uint16_t port) {
    return port >= kPciConfigAddressPort && port <= kPciConfigLastPort;
}

uint32_t read(uint16_t port, int width) {
    load();
    if (!present || width != 32)
        return 0xFFFFFFFFu;
    if (port == kPciConfigAddressPort)
        return address;
    if (port == kPciConfigDataPort && address == kBridgeDecodeAddress)
        return decode;
    return 0xFFFFFFFFu;
}

void write(uint16_t port, int width, uint32_t value) {
    load();
    if (!present || width != 32)
        return;
    if (port == kPciConfigAddressPort)
        address = value;
    else if (port == kPciConfigDataPort && address == kBridgeDecodeAddress)
        decode = value;
}

} // namespace

const PortDevice pci_bridge_device = {claims, read, write};

uint32_t pci_bridge_model_decode() {
    load();
    return decode;
}

void pci_bridge_model_reset() {
    loaded = false;
    present = false;
    address = 0;
    decode = 0;
}
