// The checks a BIOS makes before it stores a processor microcode update.
//
// Pure: no I/O, built for both platforms. The host's BIOS update service
// (platform/host/bios_update_service.cpp) runs them against the machine's
// update storage, the DOS build's resident test service (tests/dos/update_service/)
// against the slots in its own memory. The record format is described in
// platform/bios_update.h.
#ifndef FWKIT_PLATFORM_UPDATE_RECORD_CHECK_H
#define FWKIT_PLATFORM_UPDATE_RECORD_CHECK_H

#include <stddef.h>
#include <stdint.h>

#include "platform/bios_update.h"

// The outcome of a check; each value is the service's status code for it.
enum class UpdateCheck : uint8_t {
    ok = 0x00,
    no_slot = 0x93,         // the slot index is not one of the storage's slots
    other_processor = 0x94, // the record is for another processor signature
    bad_header = 0x95,      // header version or loader revision other than 1
    bad_checksum = 0x96,    // the record's words do not sum to 0
    not_newer = 0x98,       // a slot holds the same or a newer revision for the signature
};

// May `record` be written into slot `index` of `slot_count` slots (each
// kRecordBytes, back to back in `slots`) of a machine whose processor has
// `signature`? Checked in this order: header, checksum,
// processor, revision, slot.
UpdateCheck check_update_write(const uint8_t* record, uint32_t signature, const uint8_t* slots,
                               size_t slot_count, size_t index);

#endif
