// SPDX-License-Identifier: MIT
// Whether the machine runs its recovery firmware: the boot block's
// identification signature stands at F000h:0000h or FC00h:0000h of the BIOS
// ROM area only while the recovery firmware is mapped there.
#ifndef FWKIT_ROMPROBE_WHICH_MODE_H
#define FWKIT_ROMPROBE_WHICH_MODE_H

#include <stdint.h>

constexpr uint8_t kRecoveryMode = 1;
constexpr uint8_t kNormalMode = 2;

// kRecoveryMode when the signature is at either place, else kNormalMode.
uint8_t which_mode();

#endif
