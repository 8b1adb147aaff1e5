// SPDX-License-Identifier: MIT
// The host's BIOS update service (bios_update_service.cpp) for tests and
// fuzz targets that run the loader's logic in their own process. The machine
// directory stays its configuration (nvram.bin; cpuid through
// platform/cpuid.h); this adds what a directory cannot say: start over within
// one process, a failing NVRAM, and the calls that were made.
#ifndef FWKIT_PLATFORM_HOST_BIOS_UPDATE_MODEL_H
#define FWKIT_PLATFORM_HOST_BIOS_UPDATE_MODEL_H

#include <stdint.h>

#include <vector>

#include "platform/bios_update.h"

struct BiosUpdateCall {
    uint8_t function; // BL
    uint16_t slot;    // SI
};

// Calls of `function` (a read or a write only on `slot`; a presence test on
// any) answer `status` with CF set before the storage is looked at, as a
// BIOS whose NVRAM fails would.
struct BiosUpdateFault {
    uint8_t function;
    uint16_t slot;
    UpdateStatus status;
};

// Starts the service over: the storage read before is let go (unlocked), the
// next call finds and reads the machine directory's nvram.bin anew, `fault`
// (nullptr for none) is in force, and no call is recorded yet.
void restart_bios_update_model(const BiosUpdateFault* fault = nullptr);

// Every call since the program started or the model was restarted, in order.
const std::vector<BiosUpdateCall>& bios_update_calls();

#endif
