// SPDX-License-Identifier: MIT
// The script scanner: turns standard input into the tokens of grammar.y
// (their codes: enum Token of the generated grammar_tokens.h).
//
// A longest-match scanner over ten rules (blanks, comments, three number
// notations, words, file names, line ends, single characters, and the default
// rule for bytes that no script may hold). It reads standard input in pieces
// of at most one line and at most 127 characters into a small buffer, so a
// token longer than the buffer can hold ends the run: every failure prints its
// message on standard error and exits with code 1.
#ifndef FWKIT_IMGBUILD_SCANNER_H
#define FWKIT_IMGBUILD_SCANNER_H

#include "imgbuild/run_state.h"
#include "imgbuild/tokens.h"

// The next token's code; 0 at the end of the input. Sets *value for NUMBER
// and FILENAME, and counts each line end in run.line.
int next_token(RunState& run, SemanticValue* value);

// Starts the scanner afresh, as before its first call: the next next_token reads
// new input from the start of a line (a fuzz target runs many scripts in one
// process). File name copies already made stay valid.
void restart_scanner();

#endif
