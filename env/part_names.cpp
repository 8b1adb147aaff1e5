// SPDX-License-Identifier: MIT
#include "env/part_names.h"

#include <ctype.h>
#include <string.h>

// Both functions cut a prefix at kPartPrefixMax, but only this one changes case; part_variable
// keeps the case it is given.
void normalize_part_prefix(char* prefix) {
    for (char* p = prefix; *p != 0; p++)
        *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    if (strlen(prefix) > kPartPrefixMax)
        prefix[kPartPrefixMax] = 0;
}

PartVariable part_variable(const char* prefix, PartField field) {
    // Indexed by PartField, so the order must match the enum; a suffix over four characters could
    // overrun name.
    static const char* const kSuffixes[] = {"PN", "VN", "DVN", "RCMD", "FF"};
    PartVariable variable;
    const size_t length = strlen(prefix);
    const size_t kept = length < kPartPrefixMax ? length : kPartPrefixMax;
    memcpy(variable.name, prefix, kept);
    variable.name[kept] = 0;
    strcat(variable.name, kSuffixes[static_cast<int>(field)]);
    return variable;
}
