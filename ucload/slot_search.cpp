// SPDX-License-Identifier: MIT
#include "ucload/slot_search.h"

#include "ucload/update_service.h"

namespace {

SlotChoice slot_choice(SlotSearch outcome, uint16_t slot, UpdateStatus failure) {
    SlotChoice choice;
    choice.outcome = outcome;
    choice.slot = slot;
    choice.failure = failure;
    return choice;
}

} // namespace

SlotChoice find_slot(uint32_t signature, uint8_t* slot_record) {
    const ServiceAnswer presence = update_service_call(kBiosUpdatePresence, nullptr, 0);
    if (presence.status != UpdateStatus::ok)
        return slot_choice(SlotSearch::failed, 0, presence.status);
    SlotChoice best = slot_choice(SlotSearch::none_fits, 0, UpdateStatus::ok);
    for (uint16_t n = presence.si; n != 0;) {
        --n;
        const ServiceAnswer read = update_service_call(kBiosUpdateRead, slot_record, n);
        if (read.status != UpdateStatus::ok)
            return slot_choice(SlotSearch::failed, 0, read.status);
        const uint32_t slot_signature = record_field(slot_record, kRecordSignature);
        if (slot_signature == signature)
            return slot_choice(SlotSearch::found, n, UpdateStatus::ok);
        if (slot_signature == kEmptySlotSignature)
            best = slot_choice(SlotSearch::found, n, UpdateStatus::ok);
    }
    return best;
}
