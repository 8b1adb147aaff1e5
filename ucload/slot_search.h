// SPDX-License-Identifier: MIT
// Choosing the BIOS update slot for a processor's update.
#ifndef FWKIT_UCLOAD_SLOT_SEARCH_H
#define FWKIT_UCLOAD_SLOT_SEARCH_H

#include <stdint.h>

#include "platform/bios_update.h"

enum class SlotSearch : uint8_t {
    found,     // `slot` is the one to write
    none_fits, // no slot holds this processor's update and none is empty
    failed,    // a call of the service failed with `failure`
};

struct SlotChoice {
    SlotSearch outcome;
    uint16_t slot;
    UpdateStatus failure;
};

// Reads the slots into `slot_record` (2048 bytes) from the highest down. The
// slot found is the first that holds an update for `signature`, else the
// lowest empty one (signature field kEmptySlotSignature). A failing presence
// test or slot read ends the search at once.
SlotChoice find_slot(uint32_t signature, uint8_t* slot_record);

#endif
