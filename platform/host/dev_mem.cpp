#include "platform/host/dev_mem.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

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
        }
        if (fd < 0) {
            err = open_errno;
        } else {
            ssize_t got = pread(fd, page, sizeof page, static_cast<off_t>(base));
            if (got == static_cast<ssize_t>(sizeof page))
                page_valid = true;
            else
                err = got < 0 ? errno : EIO;
        }
        if (!page_valid && !reported) {
            reported = true;
            std::fprintf(report ? report : stderr,
                         "%s: cannot read physical memory at %08llXh through %s: %s; %s. "
                         "Bytes that cannot be read count as absent (FFh).\n",
                         program_invocation_short_name, static_cast<unsigned long long>(address),
                         path, std::strerror(err), dev_mem_likely_cause(fd < 0, err, address));
        }
    }
    return page_valid ? page[address - base] : 0xFF;
}
