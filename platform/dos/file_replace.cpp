// DOS binding of platform/file_replace.h. DOS cannot rename onto an existing
// file, so the old file is first renamed aside, then the new one takes its
// name, and only then is the old one deleted; a failed step puts the old
// file back.
#include "platform/file_replace.h"

#include <string.h>

#include "platform/dos/dos.h"

namespace {

const uint16_t kFileNotFound = 2;
const uint16_t kIsDevice = 0x80; // IOCTL 4400h: DX bit 7

// The name beside `to` (same directory) that the old file waits under.
void aside_name(const char* to, char* out, size_t n) {
    const char* tail = to;
    for (const char* p = to; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            tail = p + 1;
    size_t dir = static_cast<size_t>(tail - to);
    const char kAside[] = "FWKOLD.$$$";
    if (dir + sizeof kAside > n)
        dir = 0;
    memcpy(out, to, dir);
    memcpy(out + dir, kAside, sizeof kAside);
}

} // namespace

bool file_is_replaceable(const char* name) {
    uint16_t handle, err;
    if (!dos_open(name, 0, &handle, &err))
        return err == kFileNotFound; // a directory or a bad path cannot be examined
    DosRegs r{};
    r.eax = 0x4400;
    r.ebx = handle;
    dos_int21(&r);
    bool device = !r.carry() && (r.edx & kIsDevice);
    dos_close(handle);
    return !device;
}

bool file_replace(const char* from, const char* to) {
    char aside[80];
    aside_name(to, aside, sizeof aside);
    uint16_t err;
    dos_delete(aside, &err);
    bool had_old = dos_rename(to, aside, &err);
    if (!had_old && err != kFileNotFound)
        return false;
    if (!dos_rename(from, to, &err)) {
        if (had_old)
            dos_rename(aside, to, &err);
        return false;
    }
    if (had_old)
        dos_delete(aside, &err);
    return true;
}

void file_remove(const char* name) {
    uint16_t err;
    dos_delete(name, &err);
}
