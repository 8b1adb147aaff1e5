// flashinv: reads the part numbers, versions and form factor recorded in
// flash and hands them to the batch file as variables of the parent's
// environment; the exit code says whether every part was found.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "env/env.h"
#include "flashinv/part_table.h"
#include "flashinv/rdflash.h"
#include "platform/host_options.h"
#include "platform/machine_check.h"

namespace {

const char what_string[47] = "@(#)Flashinv, Version 1.00.04, 7th April 1998\n";
const char copyright_string[] = "@(#)Copyright (C) 1998 The fwkit authors. All rights reserved.\n";
const char usage_string[26] = "\nUsage:   flashinv [/D]\n\n";
const char dashSW[4] = "/D";
constexpr int kMarkerLength = 4; // "@(#)"

int16_t bDash = 0;

[[noreturn]] void fatal(const char* s, int exit_code) {
    show_version_text(stdout);
    printf("%s", s);
    exit(exit_code);
}

void strToUpper(char* cPtr) {
    for (; *cPtr; ++cPtr)
        if (*cPtr >= 'a' && *cPtr <= 'z')
            *cPtr = static_cast<char>(*cPtr - 'a' + 'A');
}

// 1.00.04 becomes 1-00-04 for a batch file that cannot handle dots.
void reformat(char* pStr) {
    for (size_t i = 0; i < strlen(pStr); ++i)
        if (pStr[i] == '.')
            pStr[i] = '-';
}

// No argument, or exactly "/D" in any case.
int16_t processCL(int numArgs, char** pArgv) {
    if (numArgs > 2)
        return 0;
    if (numArgs == 2) {
        strToUpper(pArgv[1]);
        if (strcmp(pArgv[1], dashSW) != 0)
            return 0;
        bDash = 1;
    }
    return 1;
}

} // namespace

// The banner: the two what-strings, each with its own line end.
void show_version_text(FILE* to) {
    fputs(what_string + kMarkerLength, to);
    fputs(copyright_string + kMarkerLength, to);
}

void show_usage_text(FILE* to) {
    show_version_text(to);
    fputs(usage_string, to);
}

// The environment module's failures end the program through the banner.
void env_fail(const char* message, int exit_code) {
    fatal(message, exit_code);
}

int main(int argc, char** argv) {
    answer_host_options(argc, argv);
    if (!processCL(argc, argv))
        fatal(usage_string, 1);
    // Like a bad command line: nothing done, the environment not touched.
    machine_check(1);

    // The old values go first, so that a part that cannot be read now leaves
    // no stale value behind, whatever happens later.
    get_environment();
    for (const OBJ_STRUC& row : objects)
        if (row.env_var[0])
            delete_env_var(row.env_var);
    put_environment();

    int retval = 0;
    for (OBJ_STRUC& row : objects) {
        if (!get_flash_data(row.block_start, row.block_end,
                            reinterpret_cast<const uint8_t*>(row.signature), row.signature_length,
                            reinterpret_cast<uint8_t*>(row.data), row.data_offset,
                            row.data_length)) {
            printf("Failed to read data for %s environment variable\n", row.env_var);
            retval = 2;
            continue;
        }
        if (!row.env_var[0])
            continue;
        strip_spaces(row.data);
        if (bDash == 1)
            reformat(row.data);
        if (strncmp(row.env_var, "MBFF", 4) == 0)
            form_factor_text(row.data);
        add_env_var(row.env_var, row.data);
    }
    put_environment();
    exit(retval);
}
