// SPDX-License-Identifier: MIT
// DOS binding of platform/host_options.h: DOS programs keep the command lines
// they always had, so nothing is answered here.
#include "platform/host_options.h"

void host_options_answer(int, char**) {}
