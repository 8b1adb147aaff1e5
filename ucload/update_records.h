// SPDX-License-Identifier: MIT
// The loader's two update record buffers.
#ifndef FWKIT_UCLOAD_UPDATE_RECORDS_H
#define FWKIT_UCLOAD_UPDATE_RECORDS_H

#include <stdint.h>

#include "platform/update_record.h"

struct UpdateRecords {
    // Load mode: the update file's record, handed to the write.
    uint8_t file_record[kRecordBytes];
    // Each slot read by the slot search; in show mode, the update file's record.
    uint8_t slot_record[kRecordBytes];
};

#endif
