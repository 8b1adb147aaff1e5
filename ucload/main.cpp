// ucload: loads a processor microcode update from the update file into the
// system BIOS's update storage, or with -V shows the update's revision.
#include "platform/host_options.h"
#include "platform/machine_check.h"
#include "ucload/run_update.h"
#include "ucload/status_report.h"
#include "ucload/switches.h"

int main(int argc, char** argv) {
    answer_host_options(argc, argv);
    parse_switches(argc, argv);
    machine_check(255); // ucload's code for any failure
    return report_status(run_update_type(update_type, update_file_name));
}
