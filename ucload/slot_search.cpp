#include "ucload/slot_search.h"

#include "ucload/update_records.h"
#include "ucload/update_service.h"

namespace {

constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;

// A call fails by its status code alone: BIOSes that return only CF and AH
// leave AL as it was entered (42h from D042h), and a success must not be taken
// for a failure, which would end the search as "no slot" and overwrite slot 0.
uint8_t status_code(uint16_t status) {
    return static_cast<uint8_t>(status >> 8);
}

} // namespace

uint16_t find_slot(uint32_t signature) {
    uint16_t status = update_service_call(kBiosUpdatePresence, nullptr, 0);
    if (status_code(status))
        return kNoSlot + status_code(status);
    uint16_t n = slot_count;
    uint16_t best = kNoSlot;
    while (n != 0) {
        --n;
        status = update_service_call(kBiosUpdateRead, slot_record, n);
        if (status_code(status))
            return kNoSlot + status_code(status);
        const uint32_t slot_signature = record_field(slot_record, kRecordSignature);
        if (slot_signature == signature)
            return n;
        if (slot_signature == kEmptySlot)
            best = n;
    }
    return best;
}
