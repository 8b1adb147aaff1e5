// SPDX-License-Identifier: MIT
// The flash part table as the tests see it: the variables flashinv writes,
// the prefixes the examples must name, and where a part's value lies in an
// image, all derived from the table's rows.
#ifndef FWKIT_TESTS_BLACKBOX_FLASH_PARTS_H
#define FWKIT_TESTS_BLACKBOX_FLASH_PARTS_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "flashinv/part_table.h"

namespace flash_parts {

std::string variable(const FlashPart& part);
// Every row's variable, in table order.
std::vector<std::string> variables();
// The variables of the rows for which `keep` holds, in table order.
std::vector<std::string> variables_where(const std::function<bool(const FlashPart&)>& keep);
// Each prefix once, in the order of its first row.
std::vector<std::string> prefixes();
// The row whose value is the form factor.
const FlashPart& form_factor_part();
// flashinv's message for a part it did not find, without the line end.
std::string failed_line(const FlashPart& part);

// A byte of an image by physical address; -1 where no image lies.
using ByteAt = std::function<int(uint32_t)>;
// The raw value of `part` (data_length bytes) at its lowest signature in its
// range, as flashinv's search finds it; false when there is none or the value
// runs outside the images.
bool find_value(const ByteAt& byte_at, const FlashPart& part, std::string* value);

} // namespace flash_parts

#endif
