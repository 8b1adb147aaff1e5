// SPDX-License-Identifier: MIT
#include "ucload/run_update.h"

#include <stdio.h>

#include "ucload/update_file.h"

StatusValue run_update_type(const LoaderOptions& options, UpdateRecords* records) {
    StatusValue status = {UpdateStatus::ok, 0};
    switch (options.mode) {
    case UpdateMode::load_update:
        return load_update(options.file_name, records);
    case UpdateMode::show_level: {
        char level[20];
        status.code = read_file_level(level, options.file_name, records);
        if (status.code == UpdateStatus::ok)
            printf("Patch Level %s\n", level);
        return status;
    }
    }
    // Reached only when mode holds neither enumerator, as both cases above return. The message is
    // printed here, so the code becomes reported: report_status then prints nothing more and still
    // returns kFailureExitCode.
    printf("ERROR: Programming error, update type = %u\n", static_cast<unsigned>(options.mode));
    status.code = LoaderStatus::reported;
    status.al = 0xFF;
    return status;
}
