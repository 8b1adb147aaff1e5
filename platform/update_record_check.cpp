// SPDX-License-Identifier: MIT
#include "platform/update_record_check.h"

namespace {

// Unsigned addition wraps modulo 2^32, so words that add up to exactly 2^32 also give 0 and pass.
uint32_t word_sum(const uint8_t* record) {
    uint32_t sum = 0;
    for (uint16_t at = 0; at < kRecordBytes; at += 4)
        sum += record_field(record, at);
    return sum;
}

} // namespace

UpdateStatus check_update_write(const uint8_t* record, uint32_t signature, const uint8_t* slots,
                                size_t slot_count, size_t index) {
    if (record_field(record, kRecordHeaderVersion) != kRecordFormatVersion ||
        record_field(record, kRecordLoaderRevision) != kRecordFormatVersion)
        return UpdateStatus::invalid_header;
    if (word_sum(record) != 0)
        return UpdateStatus::bad_checksum;
    const uint32_t record_signature = record_field(record, kRecordSignature);
    if (record_signature != signature)
        return UpdateStatus::other_processor;
    const uint32_t revision = record_field(record, kRecordRevision);
    // Searches the whole storage, not just the target slot, so a copy elsewhere also blocks the
    // write. An equal revision counts as not newer: with revision 5 stored, 5 is refused and 6
    // passes.
    for (size_t n = 0; n < slot_count; ++n) {
        const uint8_t* slot = slots + n * kRecordBytes;
        if (record_field(slot, kRecordSignature) == record_signature &&
            record_field(slot, kRecordRevision) >= revision)
            return UpdateStatus::not_newer;
    }
    // The loop above never uses index, so an out-of-range one is harmless until here and is
    // reported only when all else passes.
    if (index >= slot_count)
        return UpdateStatus::no_nvram;
    return UpdateStatus::ok;
}
