// SPDX-License-Identifier: MIT
#include "ucload/tests/update_record_builder.h"

#include "platform/update_record.h"

namespace {

// Stores the lowest byte first, as get32 reads it back.
void put32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

uint32_t get32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

} // namespace

std::string update_record(const RecordFields& fields) {
    std::string r(kRecordBytes, '\0');
    put32(r, kRecordHeaderVersion, fields.header_version);
    put32(r, kRecordRevision, fields.revision);
    put32(r, kRecordDate, 0x11101998);
    put32(r, kRecordSignature, fields.signature);
    put32(r, kRecordLoaderRevision, fields.loader_revision);
    put32(r, kRecordProcessorFlags, 0x01);
    // The filler depends on the revision, so records of different revisions differ in their data
    // too.
    for (size_t at = kRecordHeaderBytes; at < r.size(); ++at)
        r[at] = static_cast<char>(at * 7 + fields.revision);
    // The checksum field is still 0 here and adds nothing, so its value is the sum negated modulo
    // 2^32: a sum of 5 gives FFFFFFFBh. A bad checksum is one higher and the words then total 1.
    uint32_t sum = 0;
    for (size_t at = 0; at < r.size(); at += 4)
        sum += get32(r, at);
    put32(r, kRecordChecksum, 0u - sum + (fields.good_checksum ? 0 : 1));
    return r;
}

std::string empty_slot() {
    return std::string(kRecordBytes, '\xFF');
}
