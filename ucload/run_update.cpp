#include "ucload/run_update.h"

#include <stdio.h>

#include "ucload/switches.h"
#include "ucload/update_file.h"

uint16_t run_update_type(uint16_t type, const char* file_name) {
    switch (type) {
    case kLoadUpdate:
        return load_update(file_name);
    case kShowLevel: {
        char szLevel[20];
        read_file_level(szLevel, file_name);
        printf("Patch Level %s\n", szLevel);
        return 0;
    }
    default:
        printf("ERROR: Programming error, update type = %u\n", static_cast<unsigned>(type));
        return 0xFFFF;
    }
}
