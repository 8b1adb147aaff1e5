// SPDX-License-Identifier: MIT
// The machine that the loader's logic meets in the tests' own process: one
// machine directory (FWKIT_MACHINE) for the whole process, with the host's
// BIOS update service over its nvram.bin, the host's port model writing its
// ports.log and the host's processor signature read from its cpuid file.
#ifndef FWKIT_UCLOAD_TESTS_SERVICE_MACHINE_H
#define FWKIT_UCLOAD_TESTS_SERVICE_MACHINE_H

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/host/bios_update_model.h"

// The processor of the machine (its cpuid file; the host's binding reads it
// once a process).
constexpr uint32_t kMachineSignature = 0x0652;

// Starts a case: nvram.bin holds `slots` back to back (`with_nvram` false: no
// nvram.bin, a BIOS without the service), ports.log is empty, and the
// service starts over with `fault` (nullptr for none).
void start_machine(const std::vector<std::string>& slots, bool with_nvram = true,
                   const BiosUpdateFault* fault = nullptr);

// The whole of nvram.bin as it is now.
std::string nvram_bytes();

// The values written to port 80h, in order (from ports.log).
std::vector<uint8_t> post_codes();

// The calls of the service since the case started: sub-function and SI.
std::vector<std::pair<uint8_t, uint16_t>> service_calls();

// The slots that the calls of `function` named, in order.
std::vector<uint16_t> slots_called(uint8_t function);

#endif
