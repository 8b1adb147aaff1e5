// SPDX-License-Identifier: MIT
// The semantic value that every token and nonterminal of grammar.y carries,
// shared by the scanner, the parser and the statements. The token codes
// (enum Token) and the keyword table are generated from grammar.y into
// grammar_tokens.h, which only the scanner, the parser and the syntax error
// report (run_state.cpp) include.
#ifndef FWKIT_IMGBUILD_TOKENS_H
#define FWKIT_IMGBUILD_TOKENS_H

#include <stdint.h>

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
