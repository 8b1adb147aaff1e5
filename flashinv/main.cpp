// SPDX-License-Identifier: MIT
// flashinv: reads the part numbers, versions and form factor recorded in
// flash and hands them to the batch file as variables of the parent's
// environment; the exit code says whether every part was found.
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "banner/what_string.h"
#include "env/env.h"
#include "env/part_names.h"
#include "flashinv/part_table.h"
#include "flashinv/rdflash.h"
#include "platform/host_options.h"
#include "platform/machine_check.h"

const char kWhatString[] = "@(#)Flashinv, Version 1.00.04, 7th April 1998";
const char kCopyrightString[] = "@(#)" FWKIT_MAKERS_NOTICE;

namespace {

const char kUsageString[] = "\nUsage:   flashinv [/D]\n\n";
const char kDashSwitch[] = "/D";

// The working copy of the parent's block.
EnvBlock env;

[[noreturn]] void fatal(const char* message, int exit_code) {
    show_version_text(stdout);
    printf("%s", message);
    exit(exit_code);
}

// The environment module's failures end the program through the banner.
void check_env(EnvStatus status) {
    if (status != EnvStatus::ok)
        fatal(env_status_text(status), env_status_exit_code(status));
}

void upper_case(char* text) {
    for (; *text; ++text)
        *text = static_cast<char>(toupper(static_cast<unsigned char>(*text)));
}

// 1.00.04 becomes 1-00-04 for a batch file that cannot handle dots.
void dots_to_dashes(char* text) {
    for (; *text; ++text)
        if (*text == '.')
            *text = '-';
}

// No argument, or exactly "/D" in any case (*dashes: it was given).
bool parse_command_line(int argc, char** argv, bool* dashes) {
    if (argc > 2)
        return false;
    if (argc == 2) {
        upper_case(argv[1]);
        if (strcmp(argv[1], kDashSwitch) != 0)
            return false;
        *dashes = true;
    }
    return true;
}

// The part's bytes out of flash into value (zero behind them); false when its
// signature is not in its range.
bool read_part(const FlashPart& part, char* value) {
    const FlashRecordPlace place = {part.block_start,
                                    part.block_end,
                                    reinterpret_cast<const uint8_t*>(part.signature),
                                    static_cast<uint16_t>(strlen(part.signature)),
                                    part.data_offset,
                                    part.data_length};
    return get_flash_data(place, reinterpret_cast<uint8_t*>(value));
}

} // namespace

void show_usage_text(FILE* to) {
    show_version_text(to);
    fputs(kUsageString, to);
}

int main(int argc, char** argv) {
    host_options_answer(argc, argv);
    bool dashes = false;
    if (!parse_command_line(argc, argv, &dashes))
        fatal(kUsageString, 1);
    // Like a bad command line: nothing done, the environment not touched.
    machine_check(1);

    // The old values go first, so that a part that cannot be read now leaves
    // no stale value behind, whatever happens later.
    check_env(get_environment(&env));
    for (const FlashPart& part : kFlashParts)
        delete_env_var(&env, part_variable(part.prefix, part.field).name);
    check_env(put_environment(env));

    int exit_code = 0;
    for (const FlashPart& part : kFlashParts) {
        const PartVariable variable = part_variable(part.prefix, part.field);
        char value[kPartValueMax + 1] = {};
        if (!read_part(part, value)) {
            printf("Failed to read data for %s environment variable\n", variable.name);
            exit_code = 2;
            continue;
        }
        strip_spaces(value);
        if (dashes)
            dots_to_dashes(value);
        if (part.kind == PartValueKind::form_factor)
            form_factor_text(value);
        check_env(add_env_var(&env, variable.name, value));
    }
    check_env(put_environment(env));
    exit(exit_code);
}
