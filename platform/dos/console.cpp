// SPDX-License-Identifier: MIT
// DOS binding of platform/console.h: the DOS screen shows code page 437.
#include "platform/console.h"

bool console_wants_utf8() {
    return false;
}
