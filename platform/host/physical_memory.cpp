// SPDX-License-Identifier: MIT
#include "platform/host/physical_memory.h"

#include "platform/host/dev_mem.h"
#include "platform/host/machine.h"

#include <initializer_list>

namespace {

// One image file of the machine, mapped so that its last byte is at `top`.
// It is read when an address that it may cover is first read: a program that
// never looks there never opens it.
struct MappedImage {
    const char* name;
    uint64_t top;
    uint64_t largest; // the most bytes that its rule allows (machine.h)
    bool loaded = false;
    unsigned char* bytes = nullptr;
    uint64_t size = 0;

    bool may_hold(uint64_t address) const { return address <= top && top - address < largest; }

    // The byte at `address`, or FFh when the image does not cover it.
    uint8_t read(uint64_t address) {
        if (!loaded) {
            loaded = true;
            size_t n = 0;
            if (!machine_read_all(name, &bytes, &n))
                bytes = nullptr; // absent or refused: nothing mapped
            size = n;
        }
        const uint64_t below_top = top - address;
        return bytes && below_top < size ? bytes[size - 1 - below_top] : 0xFF;
    }
};

MappedImage flash = {"flash.bin", 0xFFFFFFFFull, kFlashMaxBytes};
MappedImage rom = {"rom.bin", 0xFFFFFull, kRomLargeBytes};

} // namespace

uint8_t physical_byte(uint64_t address) {
    if (machine_dir()) {
        for (MappedImage* image : {&flash, &rom})
            if (image->may_hold(address))
                return image->read(address);
        return 0xFF;
    }
    static DevMem dev_mem;
    return dev_mem.read(address);
}
