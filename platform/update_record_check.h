// SPDX-License-Identifier: MIT
// The checks a BIOS makes before it stores a processor microcode update.
//
// Pure: no I/O, built for both platforms. The host's BIOS update service
// (platform/host/bios_update_service.cpp) runs them against the machine's
// update storage, the DOS build's resident test service (tests/dos/update_service/)
// against the slots in its own memory. The record format is described in
// platform/update_record.h.
#ifndef FWKIT_PLATFORM_UPDATE_RECORD_CHECK_H
#define FWKIT_PLATFORM_UPDATE_RECORD_CHECK_H

#include <stddef.h>
#include <stdint.h>

#include "platform/bios_update.h"

// May `record` be written into slot `index` of `slot_count` slots (each
// kRecordBytes, back to back in `slots`) of a machine whose processor has
// `signature`? The answer is the service's status for the write: ok, or
// checked in this order invalid_header, bad_checksum, other_processor,
// not_newer, no_nvram (the slot index is not one of the storage's slots).
UpdateStatus check_update_write(const uint8_t* record, uint32_t signature, const uint8_t* slots,
                                size_t slot_count, size_t index);

#endif
