// SPDX-License-Identifier: MIT
#include "tests/blackbox/flash_parts.h"

#include <algorithm>
#include <cstring>

namespace flash_parts {

// Derives what the tests expect from the rows of kFlashParts: variable names, prefixes, the
// message for a part not found and a part's raw value in an image. The lists of names go through
// variables_where, which keeps the table's order. find_value reads the image through a function by
// physical address, so it needs no buffer and copes with gaps.
std::string variable(const FlashPart& part) {
    return part_variable(part.prefix, part.field).name;
}

std::vector<std::string> variables() {
    return variables_where([](const FlashPart&) { return true; });
}

std::vector<std::string> variables_where(const std::function<bool(const FlashPart&)>& keep) {
    std::vector<std::string> names;
    for (const FlashPart& part : kFlashParts)
        if (keep(part))
            names.push_back(variable(part));
    return names;
}

std::vector<std::string> prefixes() {
    std::vector<std::string> found;
    for (const FlashPart& part : kFlashParts)
        if (std::find(found.begin(), found.end(), part.prefix) == found.end())
            found.push_back(part.prefix);
    return found;
}

// The table must hold a form_factor row, since the result of the search is dereferenced as it is;
// of several the first counts.
const FlashPart& form_factor_part() {
    return *std::find_if(std::begin(kFlashParts), std::end(kFlashParts),
                         [](const FlashPart& p) { return p.kind == PartValueKind::form_factor; });
}

std::string failed_line(const FlashPart& part) {
    return "Failed to read data for " + variable(part) + " environment variable";
}

bool find_value(const ByteAt& byte_at, const FlashPart& part, std::string* value) {
    // A block_end below block_start still leaves one address to try, block_start itself.
    const uint64_t last = std::max(part.block_start, part.block_end);
    const size_t length = std::strlen(part.signature);
    // The counter has 64 bits so that a range up to FFFFFFFFh ends; with 32 bits it would wrap to
    // 0 and never pass last.
    for (uint64_t at = part.block_start; at <= last; ++at) {
        size_t i = 0;
        // A gap gives -1, which equals no unsigned char, so a signature never matches across it.
        while (i < length && byte_at(static_cast<uint32_t>(at + i)) ==
                                 static_cast<unsigned char>(part.signature[i]))
            ++i;
        if (i < length)
            continue;
        // The first signature decides: if its value runs into a gap the search ends with false,
        // and value holds the bytes read so far.
        value->clear();
        for (uint32_t k = 0; k < part.data_length; ++k) {
            const int byte = byte_at(static_cast<uint32_t>(at + part.data_offset + k));
            if (byte < 0)
                return false;
            value->push_back(static_cast<char>(byte));
        }
        return true;
    }
    return false;
}

} // namespace flash_parts
