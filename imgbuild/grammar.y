/* The script grammar. Only its tables are used: the parser in parser.cpp
 * drives them and performs the action of each rule by the rule's number,
 * so the rules keep this order (rule 1 is the first below). */
%token NUMBER 257 FILENAME 258 OTHERWORD 259
%token BUFFER 260 INPUT 261 SUB 262 MOV 263 OUTPUT 264
%token EXE 265 BIN 266 BYTESUM 267 BYTE 268 WORD 269 DWORD 270
%token NEWLINE 10
%%
script    : /* empty */                              /* 1 */
          | script statement                         /* 2 */
          | script error NEWLINE                     /* 3 */
          ;
statement : BUFFER range NEWLINE                     /* 4 */
          | INPUT filetype FILENAME NEWLINE          /* 5 */
          | INPUT filetype FILENAME address NEWLINE  /* 6 */
          | SUB address BYTESUM range NEWLINE        /* 7 */
          | MOV range BYTESUM range NEWLINE          /* 8 */
          | MOV range BYTE NUMBER NEWLINE            /* 9 */
          | MOV range WORD NUMBER NEWLINE            /* 10 */
          | MOV range DWORD NUMBER NEWLINE           /* 11 */
          | MOV address BYTESUM range NEWLINE        /* 12 */
          | MOV address BYTE NUMBER NEWLINE          /* 13 */
          | MOV address WORD NUMBER NEWLINE          /* 14 */
          | MOV address DWORD NUMBER NEWLINE         /* 15 */
          | OUTPUT FILENAME NEWLINE                  /* 16 */
          | OUTPUT FILENAME range NEWLINE            /* 17 */
          | NEWLINE                                  /* 18 */
          ;
address   : NUMBER ':' NUMBER                        /* 19 */
          | NUMBER                                   /* 20 */
          ;
range     : address '-' address                      /* 21 */
          | address NUMBER                           /* 22 */
          ;
filetype  : EXE                                      /* 23 */
          | BIN                                      /* 24 */
          ;
%%
