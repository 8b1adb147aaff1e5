// The script scanner: turns standard input into the tokens of tokens.h.
//
// A longest-match scanner over ten rules (blanks, comments, three number
// notations, words, file names, line ends, single characters, and the default
// rule for bytes that no script may hold). It reads standard input in pieces
// of at most one line and at most 127 characters into a small buffer, so a
// token longer than the buffer can hold ends the run: every failure prints its
// message on standard error and exits with code 1.
#ifndef FWKIT_IMGBUILD_SCANNER_H
#define FWKIT_IMGBUILD_SCANNER_H

#include "imgbuild/tokens.h"

extern YYSTYPE yylval; // the value of the last NUMBER or FILENAME
extern char* yytext;   // the text of the current token
extern int yyleng;

// The next token's code; 0 at the end of the input.
int yylex();

// The code of the keyword yytext (any case), or TOK_OTHERWORD.
int screen();

// Starts the scanner afresh, as before its first call: the next yylex reads
// new input from the start of a line (a fuzz target runs many scripts in one
// process). File name copies already made stay valid.
void yyrestart();

#endif
