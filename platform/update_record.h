// SPDX-License-Identifier: MIT
// One processor microcode update record in the published P6-family update
// format: a 48-byte header of 32-bit little-endian fields, then 2000 bytes of
// update data; all 512 words of the record sum to 0.
//
// The loader (ucload/), the BIOS update service's models (the host's and the
// DOS build's resident test service), the record checks and the tests' record
// builder all take the layout from here.
#ifndef FWKIT_PLATFORM_UPDATE_RECORD_H
#define FWKIT_PLATFORM_UPDATE_RECORD_H

#include <stdint.h>

// Header fields: offsets into the record.
enum : uint16_t {
    kRecordHeaderVersion = 0,   // 1
    kRecordRevision = 4,        // update revision
    kRecordDate = 8,            // BCD mmddyyyy
    kRecordSignature = 12,      // processor signature; kEmptySlotSignature in an empty slot
    kRecordChecksum = 16,       // makes the words sum to 0
    kRecordLoaderRevision = 20, // 1
    kRecordProcessorFlags = 24,
    kRecordDataSize = 28,  // 0 means 2000
    kRecordTotalSize = 32, // 0 means 2048
    kRecordHeaderBytes = 48,
    kRecordBytes = 2048,
};

// The values that the header version and the loader revision must have.
constexpr uint32_t kRecordFormatVersion = 1;

// A slot of the BIOS's update storage whose signature field reads this holds
// no update, whatever its other bytes are.
constexpr uint32_t kEmptySlotSignature = 0xFFFFFFFFu;

inline uint32_t record_field(const uint8_t* record, uint16_t offset) {
    return static_cast<uint32_t>(record[offset]) | static_cast<uint32_t>(record[offset + 1]) << 8 |
           static_cast<uint32_t>(record[offset + 2]) << 16 |
           static_cast<uint32_t>(record[offset + 3]) << 24;
}

#endif
