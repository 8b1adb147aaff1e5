// The bracket around every flash read: big real mode with the address line 20
// gate open, and the bridge's BIOS decode widened to the whole flash device.
//
//   Set_Big_Real_Mode();     4 GB limits, A20 on, interrupts off
//   Enable_BIOS_Decode();    bridge register 4Eh := E4h
//   ... Read_Flat_Byte ...
//   Restore_BIOS_Decode();   registers 4Ch-4Fh as they were
//   Set_Real_Mode();         64 KB limits, A20 off
//
// The keyboard controller and the PCI configuration sequences are written
// here against platform/ports.h, so the dos build runs this very code with
// real port I/O; only the limit switch itself (platform/cpu_mode.h) differs.
#ifndef FWKIT_FLASHINV_BIG_REAL_H
#define FWKIT_FLASHINV_BIG_REAL_H

#include <stdint.h>

void Set_Big_Real_Mode();
void Set_Real_Mode();
void Enable_BIOS_Decode();
void Restore_BIOS_Decode();

// Writes `output_port` (DFh: A20 on, DDh: A20 off) to the keyboard
// controller's output port, then waits a fixed delay.
void A20(uint8_t output_port);

// The keyboard controller's protocol, for the gate.
constexpr uint16_t kKbcData = 0x60;
constexpr uint16_t kKbcStatus = 0x64;
constexpr uint8_t kKbcInputFull = 0x02;       // status bit 1
constexpr uint8_t kKbcWriteOutputPort = 0xD1; // command
constexpr uint8_t kA20On = 0xDF;
constexpr uint8_t kA20Off = 0xDD;
constexpr uint16_t kKbcMaxPolls = 65535;

// PCI configuration mechanism #1, bus 0, device 7, function 0, register 4Ch.
constexpr uint16_t kPciConfigAddress = 0x0CF8;
constexpr uint16_t kPciConfigData = 0x0CFC;
constexpr uint32_t kBridgeReg4C = 0x8000384Cu;
constexpr uint32_t kDecodeKeep = 0xFF00FFFFu; // 4Ch, 4Dh, 4Fh
constexpr uint32_t kDecodeWide = 0x00E40000u; // 4Eh := E4h

#endif
