// flashinv: reads the part numbers, versions and form factor recorded in
// flash and hands them to the batch file as variables of the parent's
// environment; the exit code says whether every part was found.
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "banner/what_string.h"
#include "env/env.h"
#include "flashinv/part_table.h"
#include "flashinv/rdflash.h"
#include "platform/host_options.h"
#include "platform/machine_check.h"

namespace {

const char what_string[] = "@(#)Flashinv, Version 1.00.04, 7th April 1998";
const char copyright_string[] = "@(#)Copyright (C) 1998 The fwkit authors. All rights reserved.";
const char usage_string[26] = "\nUsage:   flashinv [/D]\n\n";
const char dashSW[4] = "/D";

int16_t bDash = 0;

// The working copy of the parent's block.
EnvBlock env;

[[noreturn]] void fatal(const char* s, int exit_code) {
    show_version_text(stdout);
    printf("%s", s);
    exit(exit_code);
}

// The environment module's failures end the program through the banner.
void check_env(EnvStatus status) {
    if (status != EnvStatus::ok)
        fatal(env_status_text(status), env_status_exit_code(status));
}

void strToUpper(char* cPtr) {
    for (; *cPtr; ++cPtr)
        *cPtr = static_cast<char>(toupper(static_cast<unsigned char>(*cPtr)));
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

// The banner: the two what-strings.
void show_version_text(FILE* to) {
    print_what_text(to, what_string);
    print_what_text(to, copyright_string);
}

void show_usage_text(FILE* to) {
    show_version_text(to);
    fputs(usage_string, to);
}

int main(int argc, char** argv) {
    answer_host_options(argc, argv);
    if (!processCL(argc, argv))
        fatal(usage_string, 1);
    // Like a bad command line: nothing done, the environment not touched.
    machine_check(1);

    // The old values go first, so that a part that cannot be read now leaves
    // no stale value behind, whatever happens later.
    check_env(get_environment(&env));
    for (const OBJ_STRUC& row : objects)
        if (row.env_var[0])
            delete_env_var(&env, row.env_var);
    check_env(put_environment(env));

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
        check_env(add_env_var(&env, row.env_var, row.data));
    }
    check_env(put_environment(env));
    exit(retval);
}
