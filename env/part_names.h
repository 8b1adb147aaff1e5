// SPDX-License-Identifier: MIT
// The names of a part's variables in the environment channel: for a part
// prefix P (MB, VB, BB, RS, or any other the batch file names), flashinv
// writes P PN and P VN (and MB FF, the form factor), filever P DVN and
// P RCMD, and lvlshow reads the first four.
// filever and lvlshow form the names here, so that both name the same
// variables whatever the command line held.
#ifndef FWKIT_ENV_PART_NAMES_H
#define FWKIT_ENV_PART_NAMES_H

#include <stddef.h>

enum class PartField { pn, vn, dvn, rcmd, ff };

enum : size_t {
    kPartPrefixMax = 15, // the longest prefix kept: with "RCMD" it fills a name of 19
    kPartNameMax = kPartPrefixMax + 4,
};

struct PartVariable {
    char name[kPartNameMax + 1];
};

// Upper-cases a prefix in place (a to z only) and cuts it to kPartPrefixMax
// characters.
void normalize_part_prefix(char* prefix);

// The name of one of a part's variables: the prefix (its first
// kPartPrefixMax characters) and the field's suffix.
PartVariable part_variable(const char* prefix, PartField field);

#endif
