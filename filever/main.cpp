// SPDX-License-Identifier: MIT
// filever: for each PREFIX:file argument, finds the first version marker in
// the file, compares it with the machine's version (PREFIXVN in the own
// environment) and writes PREFIXDVN and PREFIXRCMD into the parent's
// environment block.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "banner/what_string.h"
#include "env/env.h"
#include "env/part_names.h"
#include "filever/version_grammar.h"
#include "filever/what_reader.h"
#include "platform/file_cause.h"
#include "platform/host_options.h"
#include "platform/own_env.h"

#ifndef FWKIT_FILEVER_SCAN_BLOCK
#define FWKIT_FILEVER_SCAN_BLOCK 65536 // bytes read from an image file at a time
#endif

// The program's what-strings. They name "Lvlshow Utility, Version 1.00", the
// words this program has always carried, and stay so: a scan of its own
// executable finds version 1.00 in them, the usage screen and --version show
// them, and the case tables (tests/cases/usage_texts.h) and the grammar's
// tests hold them byte for byte.
const char kWhatString[] = "@(#) Lvlshow Utility, Version 1.00, 8th July 1998";
const char kCopyrightString[] = "@(#) " FWKIT_MAKERS_NOTICE;

namespace {

uint8_t scan_block[FWKIT_FILEVER_SCAN_BLOCK];

// The working copy of the parent's block, one for all arguments: each
// argument fetches it afresh, and the fetch gives the last copy back.
EnvBlock env;

// An environment failure ends the program: the message on its own line.
void check_env(EnvStatus status) {
    if (status == EnvStatus::ok)
        return;
    printf("%s\n", env_status_text(status));
    exit(env_status_exit_code(status));
}

// One PREFIX:file argument. An argument without ':' or a file that does not
// open (a directory among them) is passed over.
void record_file_version(char* argument) {
    Version file_version = {"XX.XX.XX", 0, 0, 0};
    Version machine_version;
    char recommendation[4] = "???";

    char* file_name = strchr(argument, ':');
    if (file_name == nullptr)
        return;
    *file_name++ = 0;
    char* const prefix = argument;
    normalize_part_prefix(prefix);

    const char* machine_text = own_env_value(part_variable(prefix, PartField::vn).name);
    // find_version edits its text: work on a copy of the inherited value.
    char machine_copy[kWhatTextMax + 1];
    if (machine_text != nullptr) {
        const size_t length = strlen(machine_text);
        const size_t kept = length < kWhatTextMax ? length : kWhatTextMax; // a defined cut
        memcpy(machine_copy, machine_text, kept);
        machine_copy[kept] = 0;
    }

    FILE* file = file_open_input(file_name); // not a directory, as under DOS
    if (file == nullptr) {
        file_cause(file_name, FileAction::open, "it is passed over");
        return;
    }
    printf("Please wait, scanning binaries....");
    fflush(stdout);

    WhatReader reader;
    init_what_reader(&reader, file, scan_block, sizeof scan_block);
    bool found = false;
    while (!found && !what_reader_at_end(reader)) {
        if (find_version(next_what_text(&reader), &file_version)) {
            if (machine_text != nullptr && find_version(machine_copy, &machine_version))
                strcpy(recommendation,
                       compare_versions(machine_version, file_version) == -1 ? "Yes" : "No");
            found = true;
        }
    }
    if (!found) // a failed read, or a file that is not a regular one (host)
        file_stream_cause(file_name, file, "no version is read");
    fclose(file);

    check_env(get_environment(&env));
    check_env(set_env_var(&env, part_variable(prefix, PartField::dvn).name, file_version.text));
    check_env(set_env_var(&env, part_variable(prefix, PartField::rcmd).name, recommendation));
    check_env(put_environment(env));
    printf("\r");
}

} // namespace

// The usage screen describes an older command line (filename evnver compver
// evncomp), not the PREFIX:file arguments that are read. It stays as it has
// always been printed: the case tables (tests/cases/usage_texts.h) hold it
// byte for byte, on the host and under DOS.
void show_usage_text(FILE* to) {
    show_version_text(to);
    fputs("\n"
          "Usage: FILEVER filename [evnver [compver [evncomp]]]\n"
          "\n"
          "Where:\n"
          "   filename - Binary file to extract version from.\n"
          "   evnver   - Environment variable name to write version to.\n"
          "   compver  - Version to compare the file version with.\n"
          "   evncomp  - Environment variable name to write recommendation to.\n",
          to);
}

int main(int argc, char** argv) {
    host_options_answer(argc, argv);
    if (argc < 2) {
        show_usage_text(stdout);
        return 255;
    }
    for (int i = 1; i < argc; i++)
        record_file_version(argv[i]);
    return 0;
}
