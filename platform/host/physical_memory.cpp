#include "platform/host/physical_memory.h"

#include "platform/host/dev_mem.h"
#include "platform/host/machine.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

// One image file of the machine, mapped so that its last byte is at `top`.
struct MappedImage {
    unsigned char* bytes = nullptr;
    uint64_t size = 0;
    uint64_t base = 0;

    bool holds(uint64_t address) const { return bytes && address >= base && address - base < size; }
};

bool valid_flash_size(size_t n) {
    return n >= 0x10000 && n <= 0x1000000 && (n & (n - 1)) == 0;
}
bool valid_rom_size(size_t n) {
    return n == 0x10000 || n == 0x20000;
}

MappedImage load(const char* name, uint64_t top, bool (*valid)(size_t), const char* sizes) {
    MappedImage image;
    unsigned char* data = nullptr;
    size_t size = 0;
    if (!machine_read_all(name, &data, &size))
        return image; // absent: nothing mapped
    if (!valid(size)) {
        std::fprintf(stderr, "%s: %s/%s holds %zu bytes, not %s; it is left unmapped.\n",
                     program_invocation_short_name, machine_dir(), name, size, sizes);
        std::free(data);
        return image;
    }
    image.bytes = data;
    image.size = size;
    image.base = top + 1 - size;
    return image;
}

struct Machine {
    MappedImage flash =
        load("flash.bin", 0xFFFFFFFFull, valid_flash_size, "a power of two from 64 KB to 16 MB");
    MappedImage rom = load("rom.bin", 0xFFFFFull, valid_rom_size, "64 KB or 128 KB");
};

} // namespace

uint8_t physical_byte(uint64_t address) {
    if (machine_dir()) {
        static Machine machine;
        for (const MappedImage* image : {&machine.flash, &machine.rom})
            if (image->holds(address))
                return image->bytes[address - image->base];
        return 0xFF;
    }
    static DevMem dev_mem;
    return dev_mem.read(address);
}
