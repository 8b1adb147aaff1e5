#include "imgbuild/patch_ops.h"

#include <stdio.h>

#include "imgbuild/run_state.h"
#include "platform/image_buffer.h"

uint8_t bsum(const brange* range) {
    if (!BufferExists)
        GetBuffer(nullptr);
    uint32_t offset = 0;
    int32_t size = 0;
    Range2PtrSize(range, &offset, &size, nullptr);
    return image_buffer_sum(offset, static_cast<uint32_t>(size));
}

void Sub1Byte(uint32_t address, uint8_t operand) {
    const uint32_t first = static_cast<uint32_t>(BufferOrigin);
    if (address < first || address > static_cast<uint32_t>(WindowLast()))
        Fatal("Address out of range.\n");
    if (verbose)
        printf("Subtracting 0x%x from location 0x%lx.\n", static_cast<unsigned>(operand),
               static_cast<unsigned long>(address));
    const uint32_t offset = address - first;
    image_buffer_put(offset, static_cast<uint8_t>(image_buffer_get(offset) - operand));
}

void MoveByte(int SourceSize, const brange* DestRange, uint32_t operand) {
    if (!BufferExists)
        GetBuffer(nullptr);
    uint32_t offset = 0;
    int32_t size = 0;
    Range2PtrSize(DestRange, &offset, &size, nullptr);
    if (verbose)
        printf("Moving 0x%lx into locations 0x%lx-0x%lx.\n", static_cast<unsigned long>(operand),
               static_cast<unsigned long>(static_cast<uint32_t>(DestRange->first)),
               static_cast<unsigned long>(static_cast<uint32_t>(DestRange->last)));
    const uint32_t width = static_cast<uint32_t>(SourceSize);
    const uint32_t units = static_cast<uint32_t>(size) / width;
    if (units > 0) {
        // Checked at the first unit, before anything is stored.
        if ((width == 1 && operand > 0xFF) || (width == 2 && operand > 0xFFFF))
            Fatal("Operand too large.\n");
        image_buffer_fill(offset, units * width, operand, width);
    }
    if (static_cast<uint32_t>(size) % width != 0 && verbose) {
        printf("Destination size is not an integral multiple of source size.\n");
        printf("Remainder left unmodified.\n");
    }
}

void MoveByte2(int SourceSize, uint32_t address, uint32_t operand) {
    brange range;
    range.first = static_cast<int32_t>(address);
    range.last = AddressAdd(range.first, SourceSize - 1);
    MoveByte(SourceSize, &range, operand);
}
