// SPDX-License-Identifier: MIT
// Token codes shared by the scanner and the parser, and the semantic value
// that every token and nonterminal carries. The parser's tables come from
// grammar.y, which numbers its tokens from 257 in the order of its %token
// lines: the enumerators below follow that order, and the generated tables
// check every number at compile time (a token NAME_PART is kTokenNamePart).
#ifndef FWKIT_IMGBUILD_TOKENS_H
#define FWKIT_IMGBUILD_TOKENS_H

#include <stdint.h>

enum Token : int {
    kTokenEnd = 0,
    kTokenNewline = 10, // '\n': single characters are their own codes
    kTokenNumber = 257,
    kTokenFileName,
    kTokenOtherWord,
    kTokenBuffer,
    kTokenInput,
    kTokenSub,
    kTokenMov,
    kTokenOutput,
    kTokenExe,
    kTokenBin,
    kTokenByteSum,
    kTokenByte,
    kTokenWord,
    kTokenDword,
};

// The kinds of file that INPUT loads.
enum class FileType : unsigned char {
    exe, // the load module of an EXE file
    bin, // the whole file
};

// An inclusive address range: the first and the last byte.
struct AddressRange {
    int32_t first;
    int32_t last;
};

union SemanticValue {
    uint32_t number;    // NUMBER, address
    char* text;         // FILENAME: the text between the quotes
    FileType file_type; // filetype
    AddressRange range; // range
};

#endif
