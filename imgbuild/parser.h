// SPDX-License-Identifier: MIT
// The script parser: a table-driven LALR(1) parser over the grammar in
// grammar.y, with the conventions of yacc (error token, recovery after three
// shifted tokens), which performs the statements as it reduces them: each
// rule's action is written with the rule in grammar.y.
#ifndef FWKIT_IMGBUILD_PARSER_H
#define FWKIT_IMGBUILD_PARSER_H

#include "imgbuild/run_state.h"

// Parses and performs the script on standard input. 0 when the end of the
// input was reached, 1 when the parse was abandoned.
int parse_script(RunState& run);

#endif
