// SPDX-License-Identifier: MIT
// The flash record search (get_flash_data) over a model of the 4 GB address
// space: a fuzzed image mapped at a fuzzed place (often the top, where the
// search must not wrap), FFh elsewhere. Checked against a plain search: the
// lowest match in the range, the value copied from its fixed distance (32-bit
// wrapping addresses), the buffer untouched without a match, and the bracket
// around it undone (the decode register written back as it was read).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <vector>

#include "flashinv/rdflash.h"
#include "fuzz/support/check.h"
#include "platform/cpu_mode.h"
#include "platform/flat_memory.h"
#include "platform/pci_config.h"
#include "platform/ports.h"

namespace {

std::vector<uint8_t> g_image;
uint32_t g_base = 0;
uint32_t g_reg4c = 0, g_reg4c_read = 0;
int g_mode_depth = 0;

uint8_t model_byte(uint32_t address) {
    const uint32_t at = address - g_base;
    return at < g_image.size() ? g_image[at] : 0xFF;
}

} // namespace

uint8_t flat_memory_read_byte(uint32_t address) {
    fuzz_check(g_mode_depth == 1, "flash is read inside the big real mode bracket");
    return model_byte(address);
}

void cpu_mode_set(uint8_t selector) {
    g_mode_depth += selector == kSelectorFlat ? 1 : -1;
}

SavedInterruptFlag interrupts_disable() {
    return {true};
}
void interrupts_restore(const SavedInterruptFlag&) {}

uint8_t port_in8(uint16_t) {
    return 0; // the keyboard controller is always ready
}
void port_out8(uint16_t, uint8_t) {}
uint32_t port_in32(uint16_t port) {
    g_reg4c_read = g_reg4c;
    return port == kPciConfigDataPort ? g_reg4c : 0xFFFFFFFFu;
}
void port_out32(uint16_t port, uint32_t value) {
    if (port == kPciConfigDataPort)
        g_reg4c = value;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const bool at_top = in.ConsumeBool();
    const uint32_t start_delta = in.ConsumeIntegralInRange<uint32_t>(0, 4096);
    const uint32_t span = in.ConsumeIntegralInRange<uint32_t>(0, 8192);
    const bool reversed = in.ConsumeBool();
    const uint32_t data_offset = in.ConsumeIntegral<uint32_t>();
    const uint16_t data_length = in.ConsumeIntegralInRange<uint16_t>(0, 29);
    std::vector<uint8_t> signature =
        in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(1, 29));
    if (signature.empty())
        return 0;
    g_image = in.ConsumeRemainingBytes<uint8_t>();
    g_base = at_top ? static_cast<uint32_t>(0u - g_image.size()) : 0xFFFC0000u;
    g_reg4c = 0x12345678u ^ static_cast<uint32_t>(size);
    const uint32_t reg4c_before = g_reg4c;

    const uint32_t block_start = at_top ? 0xFFFFFFFFu - start_delta : g_base + start_delta;
    uint32_t block_end = block_start + span;
    if (reversed)
        block_end = block_start - 1 - span % 16;
    else if (block_end < block_start)
        block_end = 0xFFFFFFFFu; // the range runs up to the top

    std::vector<uint8_t> value(data_length + 1, 0xA5); // one guard byte behind it
    const FlashRecordPlace place = {block_start,      block_end,
                                    signature.data(), static_cast<uint16_t>(signature.size()),
                                    data_offset,      data_length};
    const bool found = get_flash_data(place, value.data());

    // The plain search: no wrapping past FFFFFFFFh, block_start alone when
    // block_end is below it.
    bool match = false;
    uint32_t at = block_start;
    for (uint64_t c = block_start; c <= std::max<uint64_t>(block_start, block_end); ++c) {
        bool equal = true;
        for (size_t i = 0; i < signature.size() && equal; ++i)
            equal = model_byte(static_cast<uint32_t>(c + i)) == signature[i];
        if (equal) {
            match = true;
            at = static_cast<uint32_t>(c);
            break;
        }
    }
    fuzz_check(found == match, "the record is found exactly where a plain search finds it");
    for (uint16_t i = 0; i < data_length; ++i)
        fuzz_check(value[i] == (match ? model_byte(at + data_offset + i) : 0xA5),
                   "the value is copied from its distance, and only on a match");
    fuzz_check(value[data_length] == 0xA5, "nothing is copied beyond data_length");
    fuzz_check(g_mode_depth == 0, "the big real mode bracket is closed");
    fuzz_check(g_reg4c == reg4c_before && g_reg4c_read == reg4c_before,
               "the decode register is restored");
    return 0;
}
