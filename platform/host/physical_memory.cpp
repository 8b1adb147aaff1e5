// SPDX-License-Identifier: MIT
#include "platform/host/physical_memory.h"

#include "platform/host/dev_mem.h"
#include "platform/host/machine.h"
#include "platform/host/model_state.h"

#include <cstdlib>
#include <initializer_list>

namespace {

// One image file of the machine, mapped so that its last byte is at `top`.
// It is read when an address that it may cover is first read: a program that
// never looks there never opens it.
struct MappedImage {
    MachineFile file;
    uint64_t top;
    bool loaded = false;
    unsigned char* bytes = nullptr;
    uint64_t size = 0;

    bool may_hold(uint64_t address) const {
        return address <= top && top - address < machine_file_rule(file).max_bytes;
    }

    // The byte at `address`, or FFh when the image does not cover it.
    uint8_t read(uint64_t address) {
        if (!loaded) {
            loaded = true;
            size_t n = 0;
            if (!machine_read_all(file, &bytes, &n))
                bytes = nullptr; // absent or refused: nothing mapped
            size = n;
        }
        const uint64_t below_top = top - address;
        return bytes && below_top < size ? bytes[size - 1 - below_top] : 0xFF;
    }
};

MappedImage flash = {MachineFile::flash, 0xFFFFFFFFull};
MappedImage rom = {MachineFile::rom, 0xFFFFFull};

} // namespace

void physical_memory_model_reset() {
    for (MappedImage* image : {&flash, &rom}) {
        std::free(image->bytes);
        image->bytes = nullptr;
        image->size = 0;
        image->loaded = false;
    }
}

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
