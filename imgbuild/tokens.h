// SPDX-License-Identifier: MIT
// Token codes shared by the scanner and the parser (the parser's tables are
// generated from grammar.y with these codes), and the semantic value that
// every token and nonterminal carries.
#ifndef FWKIT_IMGBUILD_TOKENS_H
#define FWKIT_IMGBUILD_TOKENS_H

#include <stdint.h>

enum Token : int {
    kTokenEnd = 0,
    kTokenNewline = 10,
    kTokenError = 256,
    kTokenNumber = 257,
    kTokenFileName = 258,
    kTokenOtherWord = 259,
    kTokenBuffer = 260,
    kTokenInput = 261,
    kTokenSub = 262,
    kTokenMov = 263,
    kTokenOutput = 264,
    kTokenExe = 265,
    kTokenBin = 266,
    kTokenByteSum = 267,
    kTokenByte = 268,
    kTokenWord = 269,
    kTokenDword = 270,
};

// An inclusive address range: the first and the last byte.
struct AddressRange {
    int32_t first;
    int32_t last;
};

union SemanticValue {
    uint32_t number;    // NUMBER, address
    char* text;         // FILENAME: the text between the quotes
    int file_type;      // filetype: kTokenExe or kTokenBin
    AddressRange range; // range
};

#endif
