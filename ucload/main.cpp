// SPDX-License-Identifier: MIT
// ucload: loads a processor microcode update from the update file into the
// system BIOS's update storage, or with -V shows the update's revision.
#include "platform/host_options.h"
#include "platform/machine_check.h"
#include "ucload/run_update.h"
#include "ucload/status_report.h"
#include "ucload/switches.h"

int main(int argc, char** argv) {
    host_options_answer(argc, argv);
    // Static, as the file name and the two records are too big for the DOS
    // build's stack.
    static LoaderOptions options;
    static UpdateRecords records;
    if (parse_switches(argc, argv, &options) == SwitchesResult::show_usage) {
        show_usage_text(stdout);
        return kFailureExitCode;
    }
    machine_check(kFailureExitCode);
    return report_status(run_update_type(options, &records));
}
