// SPDX-License-Identifier: MIT
// The physical address space as the host sees it: the machine directory's
// flash.bin (last byte at FFFFFFFFh) and rom.bin (last byte at FFFFFh), FFh
// everywhere else; without a machine, /dev/mem (platform/host/dev_mem.h).
#ifndef FWKIT_PLATFORM_HOST_PHYSICAL_MEMORY_H
#define FWKIT_PLATFORM_HOST_PHYSICAL_MEMORY_H

#include <stdint.h>

uint8_t physical_byte(uint64_t address);

#endif
