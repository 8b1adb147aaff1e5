// SPDX-License-Identifier: MIT
#include "ucload/slot_search.h"

#include "ucload/update_service.h"

SlotChoice find_slot(uint32_t signature, uint8_t* slot_record) {
    const ServiceAnswer presence = update_service_call(kBiosUpdatePresence, nullptr, 0);
    if (presence.status != UpdateStatus::ok)
        return SlotChoice{SlotSearch::failed, 0, presence.status};
    SlotChoice best = SlotChoice{SlotSearch::none_fits, 0, UpdateStatus::ok};
    // The count is one past the highest slot, so n is lowered before use: 4 slots are read as 3,
    // 2, 1, 0. A count of 0 skips the loop and leaves none_fits.
    for (uint16_t n = presence.si; n != 0;) {
        --n;
        const ServiceAnswer read = update_service_call(kBiosUpdateRead, slot_record, n);
        if (read.status != UpdateStatus::ok)
            return SlotChoice{SlotSearch::failed, 0, read.status};
        const uint32_t slot_signature = record_field(slot_record, kRecordSignature);
        if (slot_signature == signature)
            return SlotChoice{SlotSearch::found, n, UpdateStatus::ok};
        // Each lower empty slot replaces the last one. The loop goes on, as a slot further down
        // may still match the signature.
        if (slot_signature == kEmptySlotSignature)
            best = SlotChoice{SlotSearch::found, n, UpdateStatus::ok};
    }
    return best;
}
