// SPDX-License-Identifier: MIT
// The loader's side of the BIOS update service (INT 15h, AX = D042h).
#ifndef FWKIT_UCLOAD_UPDATE_SERVICE_H
#define FWKIT_UCLOAD_UPDATE_SERVICE_H

#include <stdint.h>

#include "platform/bios_update.h"

// What the service answered to one call.
struct ServiceAnswer {
    UpdateStatus status; // ok when CF came back clear, else AH
    uint8_t al;          // whatever the service left in AL
    uint16_t si;         // SI as returned: after the presence test, the number of update slots
};

// Calls sub-function `function` (kBiosUpdate...) with `buffer` (a 2048-byte
// record, or nullptr for 0000:0000) and `slot`. Port 80h receives 80h before
// the call and the status code after it.
ServiceAnswer update_service_call(uint8_t function, uint8_t* buffer, uint16_t slot);

#endif
