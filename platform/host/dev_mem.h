// SPDX-License-Identifier: MIT
// Physical memory of the running Linux host through /dev/mem, read-only.
//
// Used when no machine directory is given. A byte that cannot be read counts
// as a byte that is not there (FFh): a refused range, and a page whose
// mapping faults when it is read (guarded_copy.h). The first failure prints one line on
// standard error that names the device, the address and the likely cause;
// later failures are silent. Nothing is ever written.
#ifndef FWKIT_PLATFORM_HOST_DEV_MEM_H
#define FWKIT_PLATFORM_HOST_DEV_MEM_H

#include <stdint.h>
#include <stdio.h>

struct DevMem {
    const char* path = "/dev/mem";
    FILE* report = nullptr; // where the one failure line goes; stderr when null

    int fd = -1;
    bool opened = false;    // open was tried
    bool is_device = false; // a character device: mapped, not read
    int open_errno = 0;
    bool reported = false;
    uint64_t page_base = ~0ull;
    bool page_valid = false;
    uint8_t page[4096];

    // The byte at `address`, FFh when it cannot be read.
    uint8_t read(uint64_t address);
    ~DevMem();
};

// The likely cause named in that line, for an error `err` met when opening
// the device (at_open) or when reading `address` from it.
const char* dev_mem_likely_cause(bool at_open, int err, uint64_t address);

#endif
