// SPDX-License-Identifier: MIT
#include "platform/host/dev_mem.h"
#include "platform/host/host_warning.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

// Opening the device is what needs root and what a kernel in lockdown
// refuses; once it is open, a refused read (EPERM among them) is the
// kernel's range restriction. A read beyond the top of the kernel's RAM
// fails with EFAULT ("Bad address") whatever the restriction.
const char* dev_mem_likely_cause(bool at_open, int err, uint64_t address) {
    if (at_open && err == ENOENT)
        return "the device does not exist here (a container or a kernel without /dev/mem)";
    if (at_open && err == EACCES)
        return "reading it needs root";
    if (at_open && err == EPERM)
        return "it needs root, and a kernel in lockdown (secure boot) refuses it even to root";
    if (!at_open && err == EFAULT)
        return "a read of /dev/mem reaches no further than the top of the kernel's RAM";
    if (address >= 0x100000)
        return "the kernel restricts /dev/mem to the first megabyte and to unclaimed ranges "
               "(CONFIG_STRICT_DEVMEM; booting with iomem=relaxed lifts it)";
    return "the range is not readable through /dev/mem on this kernel";
}

namespace {

// Reads one page of the device. The kernel's read() of /dev/mem stops at the
// top of its RAM, while the flash device sits in an unclaimed range far above
// it: that is reachable only through a mapping, so a device is mapped first.
// A plain file (tests stand one in for the device) is read with pread: a
// mapping beyond its end would fault.
int read_page(int fd, bool is_device, uint64_t base, uint8_t* page, size_t size) {
    int map_err = 0;
    if (is_device) {
        void* map = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(base));
        if (map != MAP_FAILED) {
            // Byte by byte through a volatile pointer: device memory, no wide
            // or repeated accesses.
            const volatile uint8_t* src = static_cast<const volatile uint8_t*>(map);
            for (size_t i = 0; i < size; i++)
                page[i] = src[i];
            munmap(map, size);
            return 0;
        }
        map_err = errno;
    }
    ssize_t got = pread(fd, page, size, static_cast<off_t>(base));
    if (got == static_cast<ssize_t>(size))
        return 0;
    // The mapping's refusal says more than the read's (which fails above the
    // top of RAM whatever the kernel allows).
    if (map_err != 0)
        return map_err;
    return got < 0 ? errno : EIO;
}

} // namespace

DevMem::~DevMem() {
    if (fd >= 0)
        close(fd);
}

uint8_t DevMem::read(uint64_t address) {
    uint64_t base = address & ~uint64_t(sizeof page - 1);
    if (base != page_base) {
        page_base = base;
        page_valid = false;
        int err = 0;
        if (!opened) {
            opened = true;
            fd = open(path, O_RDONLY | O_CLOEXEC);
            open_errno = fd < 0 ? errno : 0;
            struct stat st;
            is_device = fd >= 0 && fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
        }
        if (fd < 0) {
            err = open_errno;
        } else {
            err = read_page(fd, is_device, base, page, sizeof page);
            page_valid = err == 0;
        }
        if (!page_valid && !reported) {
            reported = true;
            char wrong[64], line[512];
            std::snprintf(wrong, sizeof wrong, "cannot be read at %08llXh",
                          static_cast<unsigned long long>(address));
            char instead[320];
            std::snprintf(instead, sizeof instead,
                          "%s; bytes that cannot be read count as absent (FFh)",
                          dev_mem_likely_cause(fd < 0, err, address));
            if (report == nullptr) {
                host_warning(path, wrong, err, instead);
            } else {
                host_warning_line(line, sizeof line, path, wrong, err, instead);
                std::fputs(line, report);
            }
        }
    }
    return page_valid ? page[address - base] : 0xFF;
}
