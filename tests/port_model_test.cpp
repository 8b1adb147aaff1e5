// SPDX-License-Identifier: MIT
// The host port model: every access logged to the machine's ports.log, which
// stays open for the run, the bridge's registers 4Ch-4Fh kept from pci.cfg.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/isa_bridge.h"
#include "platform/keyboard_controller.h"
#include "platform/ports.h"
#include "tests/blackbox/runner.h"

TEST(PortModel, LogsEveryAccessAndKeepsBridgeRegisters) {
    blackbox::TempDir machine;
    blackbox::write_file(machine.path + "/pci.cfg", "12e40034\n");
    setenv("FWKIT_MACHINE", machine.path.c_str(), 1);

    port_out32(kPciConfigAddressPort, kBridgeDecodeAddress);
    EXPECT_EQ(port_in32(kPciConfigDataPort), 0x12e40034u);
    port_out32(kPciConfigDataPort, 0x12000034u);
    EXPECT_EQ(port_in32(kPciConfigDataPort), 0x12000034u);
    // Another register of the bridge: absent.
    port_out32(kPciConfigAddressPort,
               pci_config_address(kBridgeBus, kBridgeDevice, kBridgeFunction, 0));
    EXPECT_EQ(port_in32(kPciConfigDataPort), 0xFFFFFFFFu);
    EXPECT_EQ(port_in8(kKbcStatusPort), 0x00); // keyboard controller ready
    EXPECT_EQ(port_in8(0x300), 0xFF);          // nothing there
    port_out8(0x80, 0x80);

    EXPECT_EQ(blackbox::read_file(machine.path + "/ports.log"), "out32 0cf8 8000384c\n"
                                                                "in32 0cfc 12e40034\n"
                                                                "out32 0cfc 12000034\n"
                                                                "in32 0cfc 12000034\n"
                                                                "out32 0cf8 80003800\n"
                                                                "in32 0cfc ffffffff\n"
                                                                "in8 0064 00\n"
                                                                "in8 0300 ff\n"
                                                                "out8 0080 80\n");

    // The log is opened once and kept for the run: a line after the file
    // was moved away still goes to it, and no new ports.log appears.
    const std::string moved = machine.path + "/ports.old";
    ASSERT_EQ(rename((machine.path + "/ports.log").c_str(), moved.c_str()), 0);
    port_out8(0x80, 0x81);
    const std::string log = blackbox::read_file(moved);
    const std::string tail = "out8 0080 80\nout8 0080 81\n";
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
    EXPECT_FALSE(std::filesystem::exists(machine.path + "/ports.log"));
    unsetenv("FWKIT_MACHINE");
}
