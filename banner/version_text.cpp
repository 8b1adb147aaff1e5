// SPDX-License-Identifier: MIT
// The version text of a program with what-strings (platform/host_options.h):
// the same two lines for each of them.
#include "banner/what_string.h"
#include "platform/host_options.h"

void show_version_text(FILE* to) {
    print_what_text(to, kWhatString);
    print_what_text(to, kCopyrightString);
}
