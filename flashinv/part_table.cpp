// SPDX-License-Identifier: MIT
#include "flashinv/part_table.h"

#include <string.h>

namespace {

constexpr bool every_value_fits() {
    for (const FlashPart& part : kFlashParts)
        if (part.data_length > kPartValueMax)
            return false;
    return true;
}
static_assert(every_value_fits(), "a part's value is longer than kPartValueMax");

} // namespace

void form_factor_text(char* data) {
    const char* text;
    switch (static_cast<unsigned char>(data[0])) {
    case 0:
        text = "LPX";
        break;
    case 1:
        text = "NLX";
        break;
    default:
        text = "UNKNOWN";
        break;
    }
    // Without its terminator: the zero bytes behind the single code byte end it.
    memcpy(data, text, strlen(text));
}
