// The PCI-to-ISA bridge as configuration mechanism #1 shows it.
//
// Only bus 0, device 7, function 0, registers 4Ch-4Fh exist. Their first value
// comes from the machine's pci.cfg (one hexadecimal dword), else 0. Every other
// configuration address reads as all ones, as an absent device does. Without a
// machine directory there is no bridge at all.
#include "platform/host/machine.h"
#include "platform/host/port_devices.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint32_t kBridgeReg4C = 0x8000384Cu;

bool loaded = false;
bool present = false;
uint32_t address = 0;
uint32_t reg4c = 0;

void load() {
    if (loaded)
        return;
    loaded = true;
    present = machine_dir() != nullptr;
    if (FILE* f = machine_open("pci.cfg", "r")) {
        char text[64] = {0};
        if (std::fgets(text, sizeof text, f))
            reg4c = static_cast<uint32_t>(std::strtoul(text, nullptr, 16));
        std::fclose(f);
    }
}

bool claims(uint16_t port) {
    return port >= 0x0CF8 && port <= 0x0CFF;
}

uint32_t read(uint16_t port, int width) {
    load();
    if (!present || width != 32)
        return 0xFFFFFFFFu;
    if (port == 0x0CF8)
        return address;
    if (port == 0x0CFC && address == kBridgeReg4C)
        return reg4c;
    return 0xFFFFFFFFu;
}

void write(uint16_t port, int width, uint32_t value) {
    load();
    if (!present || width != 32)
        return;
    if (port == 0x0CF8)
        address = value;
    else if (port == 0x0CFC && address == kBridgeReg4C)
        reg4c = value;
}

} // namespace

const PortDevice pci_bridge_device = {"pci-bridge", claims, read, write};
