#include "romprobe/which_mode.h"

#include "platform/real_memory.h"

namespace {

// Nine bytes, no terminator: only these are compared.
const char ROM_search_string[9] = {'#', 'K', 'e', 'l', '-', 'T', 'o', 'm', '#'};

const uint16_t kPlaces[] = {0xF000, 0xFC00}; // segments, offset 0

bool rec_in_bios(uint16_t segment) {
    for (uint16_t i = 0; i < sizeof ROM_search_string; ++i)
        if (read_real_byte(segment, i) != static_cast<uint8_t>(ROM_search_string[i]))
            return false;
    return true;
}

} // namespace

uint8_t which_mode() {
    for (uint16_t segment : kPlaces)
        if (rec_in_bios(segment))
            return kRecoveryMode;
    return kNormalMode;
}
