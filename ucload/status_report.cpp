// SPDX-License-Identifier: MIT
#include "ucload/status_report.h"

#include <stdio.h>

namespace {

// Pairs a code with the text that report_status prints after "ERROR: ". The texts end in a newline
// of their own and the format adds another, so a blank line follows each message.
struct StatusEntry {
    UpdateStatus code;
    const char* message;
};

// The texts are kept exactly as the upgrade batch files expect them, equal
// pairs (E4h/E7h, E6h/E9h) and the blank of E1h included.
constexpr StatusEntry kStatusTable[] = {
    {LoaderStatus::memory_allocation_error, "Memory Allocation Error\n"},
    {LoaderStatus::file_not_found, "Binary File Not Found \n"},
    {LoaderStatus::path_not_found, "Path Not Found\n"},
    {LoaderStatus::no_handles, "No Handles Available\n"},
    {LoaderStatus::access_denied, "Access Denied\n"},
    {LoaderStatus::invalid_access_code, "Invalid Access Code\n"},
    {LoaderStatus::undefined_file_error, "Undefined File Error\n"},
    {LoaderStatus::access_denied_e7, "Access Denied\n"},
    {LoaderStatus::invalid_file_handle, "Invalid File Handle\n"},
    {LoaderStatus::undefined_file_error_e9, "Undefined File Error\n"},
    {LoaderStatus::file_close_error, "File close error\n"},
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

// Evaluated by the compiler in the static_asserts below, which is why both this function and the
// table are constexpr.
constexpr bool has_message(UpdateStatus code) {
    for (const StatusEntry& row : kStatusTable)
        if (row.code == code)
            return true;
    return false;
}

// A code added to either list without its row here stops the build.
#define FWKIT_CHECK_SERVICE_MESSAGE(name, value)                                                   \
    static_assert(has_message(UpdateStatus::name), "no message for UpdateStatus::" #name);
// The loader's codes are constants of LoaderStatus, not enumerators of UpdateStatus, so they need
// a check that qualifies the name differently.
#define FWKIT_CHECK_LOADER_MESSAGE(name, value)                                                    \
    static_assert(has_message(LoaderStatus::name), "no message for LoaderStatus::" #name);
// Each list expands to one static_assert per code: X(file_not_found, 0xE1) checks
// has_message(LoaderStatus::file_not_found). The value is not used, as the name already stands for
// it.
FWKIT_UPDATE_SERVICE_STATUSES(FWKIT_CHECK_SERVICE_MESSAGE)
FWKIT_LOADER_FILE_STATUSES(FWKIT_CHECK_LOADER_MESSAGE)
#undef FWKIT_CHECK_SERVICE_MESSAGE
#undef FWKIT_CHECK_LOADER_MESSAGE

// The row's message, or nullptr for a code without one (ok, reported).
const char* status_message(UpdateStatus code) {
    // The first row with the code wins, so a second row for the same code would never be printed.
    for (const StatusEntry& row : kStatusTable)
        if (row.code == code)
            return row.message;
    return nullptr;
}

} // namespace

// Success must be sorted out first: the table has no row for ok, so it would otherwise end in the
// unknown-code line.
int report_status(StatusValue status) {
    if (status.code == UpdateStatus::ok)
        return 0;
    // A null message means a code without a row. Unless it is reported, it is printed as one
    // 16-bit number with the code in the high byte: code 12h with AL 34h gives 1234. The code is
    // widened to unsigned before the shift, so its bits are not lost.
    if (const char* message = status_message(status.code))
        printf("\nERROR: %s\n", message);
    else if (status.code != LoaderStatus::reported)
        // The 16-bit status as the service's registers gave it: AH, AL.
        printf("ERROR: Unknown error code %04X\n",
               static_cast<unsigned>(status.code) << 8 | status.al);
    return kFailureExitCode;
}
