// SPDX-License-Identifier: MIT
#include "ucload/update_file.h"

#include <stdio.h>

#include "cpuid/processor_signature.h"
#include "platform/file_cause.h"
#include "ucload/slot_search.h"
#include "ucload/update_service.h"

namespace {

// The system's report for a file that cannot be opened.
void report_unopened(const char* file_name) {
    perror(file_name);
    if (*file_name == 0) // perror names every other file itself
        file_cause(file_name, FileAction::open);
}

} // namespace

StatusValue load_update(const char* file_name, UpdateRecords* records) {
    // The update file stays open until the program ends; it is only read.
    FILE* file = fopen(file_name, "rb");
    const uint32_t signature = processor_signature();
    if (!file) {
        report_unopened(file_name);
        return {LoaderStatus::reported, 0};
    }
    if (fread(records->file_record, 1, kRecordBytes, file) < kRecordBytes) {
        file_stream_cause(file_name, file);
        // Not a typo to fix: the apostrophe before the name and the semicolon
        // after it are the message as it always was, which the logs of
        // upgrade runs and the case tables compare byte for byte.
        printf("ERROR: Invalid binary file '%s;\n", file_name);
        return {LoaderStatus::undefined_file_error, 0};
    }
    const SlotChoice choice = find_slot(signature, records->slot_record);
    if (choice.outcome == SlotSearch::failed)
        return {choice.failure, 0};
    uint16_t slot = choice.slot;
    if (choice.outcome == SlotSearch::none_fits) {
        printf("WARNING: No slot available, overwriting first one\n");
        slot = 0;
    }
    const ServiceAnswer written = update_service_call(kBiosUpdateWrite, records->file_record, slot);
    return {written.status, written.al};
}

UpdateStatus read_file_level(char* level, const char* file_name, UpdateRecords* records) {
    FILE* file = fopen(file_name, "rb");
    if (!file) {
        report_unopened(file_name);
        return LoaderStatus::reported;
    }
    const size_t got = fread(records->slot_record, 1, kRecordBytes, file);
    if (got < kRecordBytes) {
        file_stream_cause(file_name, file);
        printf("ERROR: Invalid microcode binary file! (%s, %u)\n", file_name,
               static_cast<unsigned>(got));
        return LoaderStatus::reported;
    }
    to_hex(level, record_field(records->slot_record, kRecordRevision), 3);
    return UpdateStatus::ok;
}

char* to_hex(char* buffer, uint32_t value, uint16_t n) {
    static const char kDigits[] = "0123456789ABCDEF";
    if (n == 0)
        return buffer;
    buffer[n - 1] = '\0';
    for (int at = n - 2; at >= 0; --at) {
        buffer[at] = kDigits[value & 0x0F];
        value >>= 4;
    }
    return buffer;
}
