// SPDX-License-Identifier: MIT
// DOS service wrappers over dos_int21 (see dos.h).
#include "platform/dos/dos.h"

namespace {

// Gives the offset of p in the program's single 64 KB segment. DS already holds that segment
// during a call, so the offset alone names a buffer or string.
uint16_t near(const void* p) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

// Turns the carry flag into the result. AX is an error code only when carry is set, so *error
// stays untouched on success; a null error drops the code.
bool finish(const DosRegs& r, uint16_t* error) {
    if (r.carry()) {
        if (error)
            *error = static_cast<uint16_t>(r.eax);
        return false;
    }
    return true;
}

// INT 21h 3Fh (read) or 40h (write): n bytes between the handle and buf.
bool transfer(uint32_t ax, uint16_t handle, const void* buf, uint16_t n, uint16_t* done,
              uint16_t* error) {
    DosRegs r{};
    r.eax = ax;
    r.ebx = handle;
    r.ecx = n;
    r.edx = near(buf);
    dos_int21(&r);
    *done = r.carry() ? 0 : static_cast<uint16_t>(r.eax);
    return finish(r, error);
}

// INT 21h 3Ch (create), 3Dh (open) or 5Bh (create new): a handle for name
// (CX = 0: a plain file's attributes).
bool handle_call(uint32_t ax, const char* name, uint16_t* handle, uint16_t* error) {
    DosRegs r{};
    r.eax = ax;
    r.edx = near(name);
    dos_int21(&r);
    *handle = static_cast<uint16_t>(r.eax);
    // On failure AX was the error code, so *handle is a handle only when this returns true.
    return finish(r, error);
}

} // namespace

bool dos_open(const char* name, uint8_t access, uint16_t* handle, uint16_t* error) {
    return handle_call(0x3D00 | access, name, handle, error);
}

bool dos_create(const char* name, uint16_t* handle, uint16_t* error) {
    // 3Ch truncates an existing file of that name, where 5Bh refuses.
    return handle_call(0x3C00, name, handle, error);
}

bool dos_create_new(const char* name, uint16_t* handle, uint16_t* error) {
    return handle_call(0x5B00, name, handle, error);
}

bool dos_close(uint16_t handle) {
    DosRegs r{};
    r.eax = 0x3E00;
    r.ebx = handle;
    dos_int21(&r);
    return !r.carry();
}

bool dos_read(uint16_t handle, void* buf, uint16_t n, uint16_t* done, uint16_t* error) {
    return transfer(0x3F00, handle, buf, n, done, error);
}

bool dos_write(uint16_t handle, const void* buf, uint16_t n, uint16_t* done, uint16_t* error) {
    return transfer(0x4000, handle, buf, n, done, error);
}

bool dos_seek(uint16_t handle, int32_t offset, uint8_t whence, uint32_t* pos, uint16_t* error) {
    DosRegs r{};
    r.eax = 0x4200 | whence;
    r.ebx = handle;
    // CX:DX takes the signed offset in halves: -2 goes in as FFFFh:FFFEh, 12345h as 0001h:2345h.
    // The new position comes back in DX:AX and means something only on success.
    r.ecx = static_cast<uint32_t>(offset) >> 16;
    r.edx = static_cast<uint32_t>(offset) & 0xFFFF;
    dos_int21(&r);
    *pos = ((r.edx & 0xFFFF) << 16) | (r.eax & 0xFFFF);
    return finish(r, error);
}

bool dos_delete(const char* name, uint16_t* error) {
    DosRegs r{};
    r.eax = 0x4100;
    r.edx = near(name);
    dos_int21(&r);
    return finish(r, error);
}

bool dos_rename(const char* from, const char* to, uint16_t* error) {
    DosRegs r{};
    r.eax = 0x5600;
    r.edx = near(from);
    r.edi = near(to);
    // 56h expects the new name at ES:DI, and ES, unlike DS, must be supplied.
    asm("movw %%ds, %0" : "=r"(r.es));
    dos_int21(&r);
    return finish(r, error);
}

uint16_t dos_alloc(uint16_t paras) {
    DosRegs r{};
    r.eax = 0x4800;
    r.ebx = paras;
    dos_int21(&r);
    // A failed 48h leaves an error code in AX, which must not pass for a segment.
    return r.carry() ? 0 : static_cast<uint16_t>(r.eax);
}

void dos_free(uint16_t seg) {
    DosRegs r{};
    r.eax = 0x4900;
    r.es = seg;
    dos_int21(&r);
}

void dos_exit(uint8_t code) {
    DosRegs r{};
    r.eax = 0x4C00 | code;
    dos_int21(&r);
    // 4Ch ends the program, so control never comes back here, as [[noreturn]] promises.
    __builtin_unreachable();
}
