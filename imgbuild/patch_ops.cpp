// SPDX-License-Identifier: MIT
#include "imgbuild/patch_ops.h"

#include <stdio.h>

#include "platform/image_buffer.h"

namespace {
// The cast keeps only the low eight bits, so a borrow wraps: 0x05 minus 0x06 gives 0xFF.
uint8_t subtract(uint8_t byte, uint32_t operand) {
    return static_cast<uint8_t>(byte - operand);
}
} // namespace

uint8_t byte_sum(RunState& run, const AddressRange* range) {
    // Without an earlier BUFFER this creates the default window, after which a BUFFER statement is
    // fatal.
    ensure_buffer(run);
    uint32_t offset = 0;
    uint32_t size = 0;
    locate_range(run, range, &offset, &size, nullptr);
    return image_buffer_sum(offset, size);
}

void subtract_from_byte(const RunState& run, uint32_t address, uint8_t operand) {
    const uint32_t first = static_cast<uint32_t>(run.buffer_origin);
    // Compared unsigned, the order in which create_buffer() accepted the window's ends, so windows
    // above 7FFFFFFFh work too. The const run rules out creating a buffer here, so one must
    // already exist.
    if (address < first || address > static_cast<uint32_t>(window_last(run)))
        fatal(run, "Address out of range.\n");
    if (run.verbose)
        printf("Subtracting 0x%x from location 0x%lx.\n", static_cast<unsigned>(operand),
               static_cast<unsigned long>(address));
    image_buffer_map(address - first, 1, subtract, operand);
}

void fill_range(RunState& run, int width, const AddressRange* range, uint32_t operand) {
    ensure_buffer(run);
    uint32_t offset = 0;
    uint32_t size = 0;
    locate_range(run, range, &offset, &size, nullptr);
    if (run.verbose)
        printf("Moving 0x%lx into locations 0x%lx-0x%lx.\n", static_cast<unsigned long>(operand),
               static_cast<unsigned long>(static_cast<uint32_t>(range->first)),
               static_cast<unsigned long>(static_cast<uint32_t>(range->last)));
    const uint32_t unit = static_cast<uint32_t>(width);
    // Whole units only: 7 bytes at width 4 give one unit, so 4 bytes are filled and 3 stay.
    const uint32_t units = size / unit;
    // A range shorter than one unit stores nothing, and its operand goes unchecked.
    if (units > 0) {
        // Checked at the first unit, before anything is stored.
        if ((unit == 1 && operand > 0xFF) || (unit == 2 && operand > 0xFFFF))
            fatal(run, "Operand too large.\n");
        if (!image_buffer_fill(offset, units * unit, operand, unit))
            fatal(run, "Insufficient memory for buffer.\n");
    }
    if (size % unit != 0 && run.verbose) {
        printf("Destination size is not an integral multiple of source size.\n");
        printf("Remainder left unmodified.\n");
    }
}

void store_at(RunState& run, int width, uint32_t address, uint32_t operand) {
    AddressRange range;
    range.first = static_cast<int32_t>(address);
    // The last address is inclusive: width 4 at 0xE0000 ends at 0xE0003, exactly one unit with no
    // remainder.
    range.last = address_add(range.first, width - 1);
    fill_range(run, width, &range, operand);
}
