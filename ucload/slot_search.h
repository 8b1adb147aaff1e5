// Choosing the BIOS update slot for a processor's update.
#ifndef FWKIT_UCLOAD_SLOT_SEARCH_H
#define FWKIT_UCLOAD_SLOT_SEARCH_H

#include <stdint.h>

enum : uint16_t {
    kNoSlot = 0xFF00, // no slot holds this processor's update and none is empty
};

// Reads the slots from the highest down. The result is the first slot that
// holds an update for `signature`, else the lowest empty slot (signature field
// FFFFFFFFh), else kNoSlot; a failing presence test or slot read ends the
// search with kNoSlot + its status code (FF01h to FFFFh).
uint16_t find_slot(uint32_t signature);

#endif
