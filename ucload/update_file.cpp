#include "ucload/update_file.h"

#include <stdio.h>
#include <stdlib.h>

#include "cpuid/processor_signature.h"
#include "platform/file_cause.h"
#include "ucload/slot_search.h"
#include "ucload/update_records.h"
#include "ucload/update_service.h"

namespace {

// "Undefined File Error": the update file is shorter than one record.
constexpr uint16_t kShortFileStatus = 0xE600;

FILE* open_or_exit(FILE* file, const char* file_name) {
    if (!file) {
        perror(file_name);
        if (*file_name == 0) // perror names every other file itself
            file_cause(file_name, FileAction::open);
        exit(255);
    }
    return file;
}

} // namespace

uint16_t load_update(const char* file_name) {
    // The update file stays open until the program ends; it is only read.
    FILE* file = fopen(file_name, "rb");
    const uint32_t signature = processor_signature();
    open_or_exit(file, file_name);
    if (fread(file_record, 1, kRecordBytes, file) < kRecordBytes) {
        file_stream_cause(file_name, file);
        printf("ERROR: Invalid binary file '%s;\n", file_name);
        return kShortFileStatus;
    }
    uint16_t slot = find_slot(signature);
    if (slot > kNoSlot)
        return static_cast<uint16_t>((slot & 0xFF) << 8);
    if (slot == kNoSlot) {
        printf("WARNING: No slot available, overwriting first one\n");
        slot = 0;
    }
    return update_service_call(kBiosUpdateWrite, file_record, slot);
}

void read_file_level(char* level, const char* file_name) {
    FILE* file = open_or_exit(fopen(file_name, "rb"), file_name);
    const size_t got = fread(slot_record, 1, kRecordBytes, file);
    if (got < kRecordBytes) {
        file_stream_cause(file_name, file);
        printf("ERROR: Invalid microcode binary file! (%s, %u)\n", file_name,
               static_cast<unsigned>(got));
        exit(255);
    }
    to_hex(level, record_field(slot_record, kRecordRevision), 3);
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
