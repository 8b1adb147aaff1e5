// SPDX-License-Identifier: MIT
// Update records for the tests: a valid P6-family record by default, with
// the fields a test wants to break.
#ifndef FWKIT_UCLOAD_TESTS_UPDATE_RECORD_BUILDER_H
#define FWKIT_UCLOAD_TESTS_UPDATE_RECORD_BUILDER_H

#include <stdint.h>

#include <string>

struct RecordFields {
    uint32_t signature = 0x0652;
    uint32_t revision = 0x23;
    uint32_t header_version = 1;
    uint32_t loader_revision = 1;
    bool good_checksum = true;
};

// 2048 bytes: the header, filler data, the checksum that makes the words sum
// to 0 (or one off from it).
std::string update_record(const RecordFields& fields);

// A slot of the update storage that holds nothing: all FFh.
std::string empty_slot();

#endif
