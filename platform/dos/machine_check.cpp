// SPDX-License-Identifier: MIT
// DOS binding of platform/machine_check.h: the machine is the PC the program
// runs on, always there.
#include "platform/machine_check.h"

void machine_check(int) {}
