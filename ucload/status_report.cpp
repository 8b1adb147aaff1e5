#include "ucload/status_report.h"

#include <stdio.h>
#include <stdlib.h>

// The texts are kept exactly as the upgrade batch files expect them, equal
// pairs (E4h/E7h, E6h/E9h) and the blank of E1h included.
const STATUS_ENTRY status_table[25] = {
    {0xE0, "Memory Allocation Error\n"},
    {0xE1, "Binary File Not Found \n"},
    {0xE2, "Path Not Found\n"},
    {0xE3, "No Handles Available\n"},
    {0xE4, "Access Denied\n"},
    {0xE5, "Invalid Access Code\n"},
    {0xE6, "Undefined File Error\n"},
    {0xE7, "Access Denied\n"},
    {0xE8, "Invalid File Handle\n"},
    {0xE9, "Undefined File Error\n"},
    {0xEA, "File close error\n"},
    {0x86, "Bios Update Function Not Implemented or not in Real Mode\n"},
    {0x90, "BIOS Update Function cannot erase NVRAM\n"},
    {0x91, "BIOS Update Function cannot write NVRAM\n"},
    {0x92, "BIOS Update Function cannot read NVRAM\n"},
    {0x93, "No Nvram available for update\n"},
    {0x94, "Processor stepping not present in this system\n"},
    {0x95, "Invalid Update Header in File\n"},
    {0x96, "Update Header failed checksum\n"},
    {0x97, "Update Rejected by Processor\n"},
    {0x98, "The Same or more recent revision of the header already exists\n"},
    {0xC0, "Cannot Allocate Memory for scratchpad 1 area\n"},
    {0xC1, "Cannot Allocate Memory for scratchpad 2 area\n"},
    {0xC2, "Cannot Allocate Memory for scratchpad 3 area\n"},
    {0xC3, "Cannot Allocate Memory for 32K of stack\n"},
};

uint16_t report_status(uint16_t status) {
    const uint8_t code = static_cast<uint8_t>(status >> 8);
    if (code == 0)
        return 0;
    const STATUS_ENTRY* found = nullptr;
    for (const STATUS_ENTRY& row : status_table)
        if (row.code == code) {
            found = &row;
            break;
        }
    if (found)
        printf("\nERROR: %s\n", found->message);
    else if (code != 0xFF)
        printf("ERROR: Unknown error code %04X\n", static_cast<unsigned>(status));
    exit(255);
}
