// The loader's side of the BIOS update service (INT 15h, AX = D042h).
#ifndef FWKIT_UCLOAD_UPDATE_SERVICE_H
#define FWKIT_UCLOAD_UPDATE_SERVICE_H

#include <stdint.h>

// SI as the service returned it from the last call; after the presence test,
// the number of update slots.
extern uint16_t slot_count;

// Calls sub-function `function` with `buffer` (a 2048-byte record, or nullptr
// for 0000:0000) and `slot`. The result is the status value: the status code in
// the high byte (00h on success), the service's AL in the low byte. Port 80h
// receives 80h before the call and the status code after it.
uint16_t update_service_call(uint8_t function, uint8_t* buffer, uint16_t slot);

#endif
