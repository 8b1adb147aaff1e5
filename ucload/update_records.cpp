/*
 * Defines two zero-initialised global byte buffers, each one update record long.
 */
#include "ucload/update_records.h"

uint8_t file_record[kRecordBytes];
uint8_t slot_record[kRecordBytes];
