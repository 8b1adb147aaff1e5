// SPDX-License-Identifier: MIT
// What the host machine model holds at this moment, and the one setting a
// machine directory has no file for. Tests use these to check a sequence of
// platform calls against the machine's state at each step; the programs
// never call them.
#ifndef FWKIT_PLATFORM_HOST_MODEL_STATE_H
#define FWKIT_PLATFORM_HOST_MODEL_STATE_H

#include <stdint.h>

// The selector of the last segment-limit switch; kSelectorReal before any
// (cpu_mode.cpp).
uint8_t cpu_mode_model_selector();

// The keyboard controller's output port as last written (kKbcWriteOutputPort,
// then the data byte); kA20Off, the gate closed as after reset, before any
// (keyboard_controller_model.cpp).
uint8_t keyboard_controller_model_output_port();

// While held, the controller's status reads kKbcStatusInputFull: a
// controller that never takes a byte.
void keyboard_controller_model_hold_input_full(bool held);

// The bridge's registers 4Ch-4Fh (pci_bridge_model.cpp).
uint32_t pci_bridge_model_decode();

// Forget what has been read from the machine directory and which files have
// been reported, so that the next call reads FWKIT_MACHINE afresh: a test can
// load good and bad files in one process. machine_model_reset() does all four
// (platform/host/model_reset.cpp); nvram.bin and speaker.wav are opened anew
// by each program's run and have their own test hooks.
void machine_files_reset();         // machine.cpp: the reports, ports.log
void physical_memory_model_reset(); // flash.bin, rom.bin
void cpuid_model_reset();           // cpuid
void pci_bridge_model_reset();      // pci.cfg
void machine_model_reset();

#endif
