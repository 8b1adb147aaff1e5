// romprobe: exit code 1 when the machine runs its recovery firmware, 2 when
// it runs the normal BIOS. Takes no arguments and prints nothing.
#include <stdlib.h>

#include "romprobe/which_mode.h"

int main() {
    uint8_t found_mode = which_mode();
    exit(found_mode);
}
