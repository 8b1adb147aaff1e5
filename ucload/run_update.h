// SPDX-License-Identifier: MIT
// Dispatch on the loader's mode.
#ifndef FWKIT_UCLOAD_RUN_UPDATE_H
#define FWKIT_UCLOAD_RUN_UPDATE_H

#include "ucload/status_report.h"
#include "ucload/switches.h"
#include "ucload/update_records.h"

// Loads the update (load_update) or prints "Patch Level XX" (show_level)
// from the options' file. The result is the status for report_status;
// reported for an unknown mode, which is reported here.
StatusValue run_update_type(const LoaderOptions& options, UpdateRecords* records);

#endif
