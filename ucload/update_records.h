// The loader's two update record buffers.
#ifndef FWKIT_UCLOAD_UPDATE_RECORDS_H
#define FWKIT_UCLOAD_UPDATE_RECORDS_H

#include <stdint.h>

#include "platform/bios_update.h"

// Load mode: the update file's record, handed to the write.
extern uint8_t file_record[kRecordBytes];
// Each slot read by the slot search; in show mode, the update file's record.
extern uint8_t slot_record[kRecordBytes];

#endif
