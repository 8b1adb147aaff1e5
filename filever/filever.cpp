// filever: for each PREFIX:file argument, finds the first version marker in
// the file, compares it with the machine's version (PREFIXVN in the own
// environment) and writes PREFIXDVN and PREFIXRCMD into the parent's
// environment block.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "env/env.h"
#include "filever/getver.h"
#include "platform/host_options.h"
#include "platform/file_cause.h"
#include "platform/own_env.h"

// The program's what-strings: found by filever itself in its own executable.
char szWhat[] = "@(#) Lvlshow Utility, Version 1.00, 8th July 1998";
char szCopy[] = "@(#) Copyright (C) 1998 The fwkit authors. All rights reserved.";

#ifndef FILEVER_SCAN_BLOCK
#define FILEVER_SCAN_BLOCK 65536 // bytes read from an image file at a time
#endif

namespace {

uint8_t g_scanBlock[FILEVER_SCAN_BLOCK];

enum : size_t { kPrefixMax = 15 }; // the longest suffix, "RCMD", fills a name of 19

struct PartNames {
    char szVN[20], szDVN[20], szRCMD[20];
};

void FormName(char* szName, const char* pszPrefix, const char* pszSuffix) {
    strcpy(szName, pszPrefix);
    strcat(szName, pszSuffix);
}

// Upper-cases the prefix in place (a to z only) and cuts it to kPrefixMax
// characters, the most that the names hold; lvlshow cuts it the same way.
void FormPartNames(char* pszPrefix, PartNames* pNames) {
    for (char* p = pszPrefix; *p != 0; p++)
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A');
    if (strlen(pszPrefix) > kPrefixMax)
        pszPrefix[kPrefixMax] = 0;
    FormName(pNames->szVN, pszPrefix, "VN");
    FormName(pNames->szDVN, pszPrefix, "DVN");
    FormName(pNames->szRCMD, pszPrefix, "RCMD");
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
    PartNames names;
    FormPartNames(pszParameter, &names);

    const char* pszFound = own_env_value(names.szVN);
    // IsVersion edits its text: work on a copy of the inherited value.
    char szVersionToCompare[kWhatTextMax + 1];
    if (pszFound != nullptr) {
        const size_t len = strlen(pszFound);
        const size_t kept = len < kWhatTextMax ? len : kWhatTextMax; // a defined cut
        memcpy(szVersionToCompare, pszFound, kept);
        szVersionToCompare[kept] = 0;
    }

    FILE* fp_infile = fopen(pszBinaryFile, "rb");
    if (fp_infile == nullptr) {
        file_cause(pszBinaryFile, FileAction::open, "it is passed over");
        return;
    }
    printf("Please wait, scanning binaries....");
    fflush(stdout);

    WHATREADER reader;
    InitWhatReader(&reader, fp_infile, g_scanBlock, sizeof g_scanBlock);
    bool found = false;
    while (!found && !WhatAtEnd(&reader)) {
        char* pszWhat = GetWhat(&reader);
        if (IsVersion(pszWhat, &sBinVersion)) {
            if (pszFound != nullptr && IsVersion(szVersionToCompare, &sRomVersion))
                strcpy(szRcmd, CompareVersions(&sRomVersion, &sBinVersion) == -1 ? "Yes" : "No");
            found = true;
        }
    }
    if (!found) // a directory in the file's place, or a failed read
        file_stream_cause(pszBinaryFile, fp_infile, "no version is read");
    fclose(fp_infile);

    get_environment();
    set_env_var(names.szDVN, sBinVersion.szText);
    set_env_var(names.szRCMD, szRcmd);
    put_environment();
    printf("\r");
}

} // namespace

void show_version_text(FILE* to) {
    fprintf(to, "%s\n%s\n", szWhat + 5, szCopy + 5);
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

// filever's report of an environment failure: the message on its own line.
void env_fail(const char* message, int exit_code) {
    printf("%s\n", message);
    exit(exit_code);
}

int main(int argc, char** argv) {
    answer_host_options(argc, argv);
    if (argc < 2)
        Usage();
    for (int i = 1; i < argc; i++)
        GetVer(argv[i]);
    return 0;
}
