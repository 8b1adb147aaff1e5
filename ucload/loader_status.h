// SPDX-License-Identifier: MIT
// The loader's own failures, carried in the service's status byte
// (UpdateStatus, platform/bios_update.h) so that one message table and one
// report cover both.
#ifndef FWKIT_UCLOAD_LOADER_STATUS_H
#define FWKIT_UCLOAD_LOADER_STATUS_H

#include "platform/bios_update.h"

// One X(name, value) per code. The loader produces only undefined_file_error
// (an update file shorter than one record); E7h and E9h carry the texts of
// E4h and E6h again.
#define FWKIT_LOADER_FILE_STATUSES(X)                                                              \
    X(memory_allocation_error, 0xE0)                                                               \
    X(file_not_found, 0xE1)                                                                        \
    X(path_not_found, 0xE2)                                                                        \
    X(no_handles, 0xE3)                                                                            \
    X(access_denied, 0xE4)                                                                         \
    X(invalid_access_code, 0xE5)                                                                   \
    X(undefined_file_error, 0xE6)                                                                  \
    X(access_denied_e7, 0xE7)                                                                      \
    X(invalid_file_handle, 0xE8)                                                                   \
    X(undefined_file_error_e9, 0xE9)                                                               \
    X(file_close_error, 0xEA)

// UpdateStatus values of the loader's own, named as enum class values are
// (LoaderStatus::reported): an enum cannot be extended from outside its header.
struct LoaderStatus {
#define FWKIT_LOADER_STATUS_VALUE(name, value) static constexpr UpdateStatus name{value};
    FWKIT_LOADER_FILE_STATUSES(FWKIT_LOADER_STATUS_VALUE)
#undef FWKIT_LOADER_STATUS_VALUE
    // A failure whose message the loader has printed already.
    static constexpr UpdateStatus reported{0xFF};
};

#endif
