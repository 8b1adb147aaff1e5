// SPDX-License-Identifier: MIT
#include "ucload/status_report.h"

#include <stdio.h>

// The texts are kept exactly as the upgrade batch files expect them, equal
// pairs (E4h/E7h, E6h/E9h) and the blank of E1h included.
const StatusEntry status_table[25] = {
    {UpdateStatus::memory_allocation_error, "Memory Allocation Error\n"},
    {UpdateStatus::file_not_found, "Binary File Not Found \n"},
    {UpdateStatus::path_not_found, "Path Not Found\n"},
    {UpdateStatus::no_handles, "No Handles Available\n"},
    {UpdateStatus::access_denied, "Access Denied\n"},
    {UpdateStatus::invalid_access_code, "Invalid Access Code\n"},
    {UpdateStatus::undefined_file_error, "Undefined File Error\n"},
    {UpdateStatus::access_denied_e7, "Access Denied\n"},
    {UpdateStatus::invalid_file_handle, "Invalid File Handle\n"},
    {UpdateStatus::undefined_file_error_e9, "Undefined File Error\n"},
    {UpdateStatus::file_close_error, "File close error\n"},
    {UpdateStatus::not_implemented, "Bios Update Function Not Implemented or not in Real Mode\n"},
    {UpdateStatus::cannot_erase_nvram, "BIOS Update Function cannot erase NVRAM\n"},
    {UpdateStatus::cannot_write_nvram, "BIOS Update Function cannot write NVRAM\n"},
    {UpdateStatus::cannot_read_nvram, "BIOS Update Function cannot read NVRAM\n"},
    {UpdateStatus::no_nvram, "No Nvram available for update\n"},
    {UpdateStatus::other_processor, "Processor stepping not present in this system\n"},
    {UpdateStatus::invalid_header, "Invalid Update Header in File\n"},
    {UpdateStatus::bad_checksum, "Update Header failed checksum\n"},
    {UpdateStatus::rejected_by_processor, "Update Rejected by Processor\n"},
    {UpdateStatus::not_newer, "The Same or more recent revision of the header already exists\n"},
    {UpdateStatus::no_scratch_pad_1, "Cannot Allocate Memory for scratchpad 1 area\n"},
    {UpdateStatus::no_scratch_pad_2, "Cannot Allocate Memory for scratchpad 2 area\n"},
    {UpdateStatus::no_scratch_pad_3, "Cannot Allocate Memory for scratchpad 3 area\n"},
    {UpdateStatus::no_stack, "Cannot Allocate Memory for 32K of stack\n"},
};

int report_status(StatusValue status) {
    if (status.code == UpdateStatus::ok)
        return 0;
    const StatusEntry* found = nullptr;
    for (const StatusEntry& row : status_table)
        if (row.code == status.code) {
            found = &row;
            break;
        }
    if (found)
        printf("\nERROR: %s\n", found->message);
    else if (status.code != UpdateStatus::reported)
        // The 16-bit status as the service's registers gave it: AH, AL.
        printf("ERROR: Unknown error code %04X\n",
               static_cast<unsigned>(status.code) << 8 | status.al);
    return kFailureExitCode;
}
