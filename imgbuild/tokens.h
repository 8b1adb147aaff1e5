// Token codes shared by the scanner and the parser, and the semantic value
// that every token and nonterminal carries.
#ifndef FWKIT_IMGBUILD_TOKENS_H
#define FWKIT_IMGBUILD_TOKENS_H

#include <stdint.h>

enum Token {
    TOK_END = 0,
    TOK_NEWLINE = 10,
    TOK_ERROR = 256,
    TOK_NUMBER = 257,
    TOK_FILENAME = 258,
    TOK_OTHERWORD = 259,
    TOK_BUFFER = 260,
    TOK_INPUT = 261,
    TOK_SUB = 262,
    TOK_MOV = 263,
    TOK_OUTPUT = 264,
    TOK_EXE = 265,
    TOK_BIN = 266,
    TOK_BYTESUM = 267,
    TOK_BYTE = 268,
    TOK_WORD = 269,
    TOK_DWORD = 270,
};

// An inclusive address range: the first and the last byte.
struct brange {
    int32_t first;
    int32_t last;
};

union YYSTYPE {
    uint32_t l;   // NUMBER, address
    char* txt;    // FILENAME: the text between the quotes
    int kw;       // filetype: TOK_EXE or TOK_BIN
    brange range; // range
};

#endif
