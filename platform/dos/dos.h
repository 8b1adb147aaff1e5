// SPDX-License-Identifier: MIT
// DOS services (INT 21h), named after their function numbers, over one
// register-set structure so that each call reads like the function's
// documentation. Only what the C library and the bindings use.
#ifndef FWKIT_PLATFORM_DOS_DOS_H
#define FWKIT_PLATFORM_DOS_DOS_H

#include <stdint.h>

struct DosRegs {
    uint32_t eax, ebx, ecx, edx, esi, edi; // offsets 0, 4, 8, 12, 16, 20
    uint16_t es;                           // 24; DS is always the program's own
    uint16_t flags;                        // 26; as the service returned them
    bool carry() const { return flags & 1; }
};

extern "C" void dos_int21(DosRegs* r); // int21.cpp

// The PSP segment, as DOS passed it at program start (stored by crt0.cpp).
extern "C" uint16_t __dos_psp;

// The DOS version: AL = major, AH = minor (INT 21h 30h).
inline uint16_t dos_version() {
    DosRegs r{};
    r.eax = 0x3000;
    dos_int21(&r);
    return static_cast<uint16_t>(r.eax);
}

// File handles (INT 21h 3Ch-42h, 56h, 5Bh). Each returns false with the DOS
// error code in *error on failure.
bool dos_open(const char* name, uint8_t access, uint16_t* handle, uint16_t* error);
bool dos_create(const char* name, uint16_t* handle, uint16_t* error);
// Fails when anything of that name exists (INT 21h 5Bh).
bool dos_create_new(const char* name, uint16_t* handle, uint16_t* error);
bool dos_close(uint16_t handle);
// Reads or writes at most n bytes; *done receives the count moved.
bool dos_read(uint16_t handle, void* buf, uint16_t n, uint16_t* done, uint16_t* error);
bool dos_write(uint16_t handle, const void* buf, uint16_t n, uint16_t* done, uint16_t* error);
bool dos_seek(uint16_t handle, int32_t offset, uint8_t whence, uint32_t* pos, uint16_t* error);
bool dos_delete(const char* name, uint16_t* error);
bool dos_rename(const char* from, const char* to, uint16_t* error);

// Device information (INT 21h 4400h, IOCTL): whether the handle names a
// character device (DX bit 7). False also when the call fails.
constexpr uint16_t kDosDeviceInfoIsDevice = 0x80;
inline bool dos_is_device(uint16_t handle) {
    DosRegs r{};
    r.eax = 0x4400;
    r.ebx = handle;
    dos_int21(&r);
    return !r.carry() && (r.edx & kDosDeviceInfoIsDevice);
}

// Memory blocks (INT 21h 48h, 49h): segment of a fresh block of `paras`
// paragraphs, or 0 when DOS has none that large.
uint16_t dos_alloc(uint16_t paras);
void dos_free(uint16_t seg);

[[noreturn]] void dos_exit(uint8_t code);

#endif
