// romprobe: exit code 1 when the machine runs its recovery firmware, 2 when
// it runs the normal BIOS. Takes no arguments and prints nothing.
#include <stdlib.h>

#include "platform/machine_check.h"
#include "romprobe/which_mode.h"

// Outside the two answers: the batch file's "if errorlevel 3" catches it.
constexpr int kMachineUnusable = 255;

int main() {
    machine_check(kMachineUnusable);
    uint8_t found_mode = Which_Mode();
    exit(found_mode);
}
