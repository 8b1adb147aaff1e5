// SPDX-License-Identifier: MIT
// The boot block's identification record: it begins with this signature,
// found by flashinv in flash (the part numbers and the form factor lie at
// fixed distances behind it) and by romprobe at the start of the BIOS ROM
// area while the recovery firmware is mapped there. Only the characters are
// compared, never the terminator.
#ifndef FWKIT_PLATFORM_BOOT_BLOCK_H
#define FWKIT_PLATFORM_BOOT_BLOCK_H

inline constexpr char kBootBlockSignature[] = "#Kel-Tom#";
inline constexpr unsigned kBootBlockSignatureLength = sizeof kBootBlockSignature - 1;

#endif
