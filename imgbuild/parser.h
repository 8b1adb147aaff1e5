// The script parser: a table-driven LALR(1) parser over the grammar in
// grammar.y, with the conventions of yacc (error token, recovery after three
// shifted tokens), which performs the statements as it reduces them.
#ifndef FWKIT_IMGBUILD_PARSER_H
#define FWKIT_IMGBUILD_PARSER_H

// The lookahead token, -1 while none is held (yyerror reads it).
extern int pcyytoken;

// Parses and performs the script on standard input. 0 when the end of the
// input was reached, 1 when the parse was abandoned.
int yyparse();

#endif
