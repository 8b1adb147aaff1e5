// SPDX-License-Identifier: MIT
#include "platform/host/dev_mem.h"
#include "platform/host/guarded_copy.h"
#include "platform/host/host_warning.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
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

// How a page read ended: err 0 and fault 0 when every byte was read.
struct PageRead {
    int err = 0;   // the errno of a refused mapping or read
    int fault = 0; // the signal that reading the mapping raised
};

// Reads one page of the device. The kernel's read() of /dev/mem stops at the
// top of its RAM, while the flash device sits in an unclaimed range far above
// it: that is reachable only through a mapping, so a device is mapped first.
// A mapping that faults when read holds nothing that can be read. A plain
// file (tests stand one in for the device) is read with pread: a mapping
// beyond its end would fault.
PageRead read_page(int fd, bool is_device, uint64_t base, uint8_t* page, size_t size) {
    PageRead result;
    if (is_device) {
        void* map = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(base));
        if (map != MAP_FAILED) {
            result.fault =
                copy_catching_faults(page, static_cast<const volatile uint8_t*>(map), size);
            munmap(map, size);
            return result;
        }
        result.err = errno;
    }
    ssize_t got = pread(fd, page, size, static_cast<off_t>(base));
    if (got == static_cast<ssize_t>(size))
        return PageRead();
    // The mapping's refusal says more than the read's (which fails above the
    // top of RAM whatever the kernel allows).
    if (result.err == 0)
        result.err = got < 0 ? errno : EIO;
    return result;
}

// The one line for the first page that cannot be read.
void report_unreadable(const DevMem& mem, uint64_t address, const PageRead& how) {
    char wrong[64], instead[320];
    if (how.fault != 0) {
        const uint64_t base = address & ~uint64_t(sizeof mem.page - 1);
        std::snprintf(wrong, sizeof wrong, "cannot be read at %08llXh-%08llXh",
                      static_cast<unsigned long long>(base),
                      static_cast<unsigned long long>(base + sizeof mem.page - 1));
        std::snprintf(instead, sizeof instead,
                      "reading its mapping raised %s (nothing answers in that range, or a "
                      "hypervisor withholds it); bytes that cannot be read count as absent (FFh)",
                      how.fault == SIGBUS ? "SIGBUS" : "SIGSEGV");
    } else {
        std::snprintf(wrong, sizeof wrong, "cannot be read at %08llXh",
                      static_cast<unsigned long long>(address));
        std::snprintf(instead, sizeof instead,
                      "%s; bytes that cannot be read count as absent (FFh)",
                      dev_mem_likely_cause(mem.fd < 0, how.err, address));
    }
    const int err = how.fault != 0 ? 0 : how.err;
    if (mem.report == nullptr) {
        host_warning(mem.path, wrong, err, instead);
    } else {
        char line[512];
        host_warning_line(line, sizeof line, mem.path, wrong, err, instead);
        std::fputs(line, mem.report);
    }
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
        if (!opened) {
            opened = true;
            fd = open(path, O_RDONLY | O_CLOEXEC);
            open_errno = fd < 0 ? errno : 0;
            struct stat st;
            is_device = fd >= 0 && fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
        }
        PageRead how;
        if (fd < 0)
            how.err = open_errno;
        else
            how = read_page(fd, is_device, base, page, sizeof page);
        page_valid = how.err == 0 && how.fault == 0;
        if (!page_valid && !reported) {
            reported = true;
            report_unreadable(*this, address, how);
        }
    }
    return page_valid ? page[address - base] : 0xFF;
}
