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
#include "filever/getver.h"
#include "platform/host_options.h"
#include "platform/image_file.h"
#include "platform/own_env.h"

// The program's what-strings: found by filever itself in its own executable.
char szWhat[] = "@(#) Lvlshow Utility, Version 1.00, 8th July 1998";
char szCopy[] = "@(#) Copyright (C) 1998 The fwkit authors. All rights reserved.";

#ifndef FILEVER_SCAN_BLOCK
#define FILEVER_SCAN_BLOCK 65536 // bytes read from an image file at a time
#endif

namespace {

uint8_t g_scanBlock[FILEVER_SCAN_BLOCK];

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

[[noreturn]] void Usage() {
    show_usage_text(stdout);
    exit(255);
}

void GetVer(char* pszParameter) {
    VERSTRUC sBinVersion = {"XX.XX.XX", 0, 0, 0};
    VERSTRUC sRomVersion;
    char szRcmd[4] = "???";

    char* pszBinaryFile = strchr(pszParameter, ':');
    if (pszBinaryFile == nullptr)
        return;
    *pszBinaryFile++ = 0;
    normalize_part_prefix(pszParameter);

    const char* pszFound = own_env_value(part_variable(pszParameter, PartField::vn).name);
    // IsVersion edits its text: work on a copy of the inherited value.
    char szVersionToCompare[kWhatTextMax + 1];
    if (pszFound != nullptr) {
        const size_t len = strlen(pszFound);
        const size_t kept = len < kWhatTextMax ? len : kWhatTextMax; // a defined cut
        memcpy(szVersionToCompare, pszFound, kept);
        szVersionToCompare[kept] = 0;
    }

    FILE* fp_infile = image_file_open(pszBinaryFile);
    if (fp_infile == nullptr)
        return;
    printf("Please wait, scanning binaries....");
    fflush(stdout);

    WHATREADER reader;
    InitWhatReader(&reader, fp_infile, g_scanBlock, sizeof g_scanBlock);
    while (!WhatAtEnd(&reader)) {
        char* pszWhat = GetWhat(&reader);
        if (IsVersion(pszWhat, &sBinVersion)) {
            if (pszFound != nullptr && IsVersion(szVersionToCompare, &sRomVersion))
                strcpy(szRcmd, CompareVersions(&sRomVersion, &sBinVersion) == -1 ? "Yes" : "No");
            break;
        }
    }
    fclose(fp_infile);

    check_env(get_environment(&env));
    check_env(
        set_env_var(&env, part_variable(pszParameter, PartField::dvn).name, sBinVersion.szText));
    check_env(set_env_var(&env, part_variable(pszParameter, PartField::rcmd).name, szRcmd));
    check_env(put_environment(env));
    printf("\r");
}

} // namespace

void show_version_text(FILE* to) {
    print_what_text(to, szWhat);
    print_what_text(to, szCopy);
}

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
    answer_host_options(argc, argv);
    if (argc < 2)
        Usage();
    for (int i = 1; i < argc; i++)
        GetVer(argv[i]);
    return 0;
}
