/* SPDX-License-Identifier: MIT */
/* The script grammar and the action of each rule. The parser in parser.cpp
 * drives the tables that byacc makes of it and performs the actions, which
 * grammar_tables.cmake takes out of byacc's output: $n is the n-th item's
 * SemanticValue, $$ the rule's value ($1 unless the action sets it), and
 * `run` the RunState of the run.
 *
 * A new statement is a rule here whose action calls a function of
 * patch_ops.h or file_ops.h; a new keyword in it is one more name on a
 * %token line marked keywords (the build makes the token enumerator,
 * kTokenNamePart for NAME_PART, and the scanner's keyword table of them). */
%token NUMBER FILE_NAME OTHER_WORD
%token BUFFER INPUT SUB MOV OUTPUT      /* keywords */
%token EXE BIN BYTESUM BYTE WORD DWORD  /* keywords */
%token NEWLINE 10
%%
script    : /* empty */
          | script statement
          | script error NEWLINE
          ;
statement : BUFFER range NEWLINE
              { create_buffer(run, &$2.range); }
          | INPUT filetype FILE_NAME NEWLINE
              { load_file(run, $2.file_type, $3.text, run.buffer_origin); }
          | INPUT filetype FILE_NAME address NEWLINE
              { load_file(run, $2.file_type, $3.text, static_cast<int32_t>($4.number)); }
          | SUB address BYTESUM range NEWLINE
              { uint8_t sum = byte_sum(run, &$4.range);
                subtract_from_byte(run, $2.number, sum); }
          | MOV range BYTESUM range NEWLINE
              { uint8_t sum = byte_sum(run, &$4.range);
                fill_range(run, 1, &$2.range, sum); }
          | MOV range BYTE NUMBER NEWLINE
              { fill_range(run, 1, &$2.range, $4.number); }
          | MOV range WORD NUMBER NEWLINE
              { fill_range(run, 2, &$2.range, $4.number); }
          | MOV range DWORD NUMBER NEWLINE
              { fill_range(run, 4, &$2.range, $4.number); }
          | MOV address BYTESUM range NEWLINE
              { uint8_t sum = byte_sum(run, &$4.range);
                store_at(run, 1, $2.number, sum); }
          | MOV address BYTE NUMBER NEWLINE
              { store_at(run, 1, $2.number, $4.number); }
          | MOV address WORD NUMBER NEWLINE
              { store_at(run, 2, $2.number, $4.number); }
          | MOV address DWORD NUMBER NEWLINE
              { store_at(run, 4, $2.number, $4.number); }
          | OUTPUT FILE_NAME NEWLINE
              { save_range(run, $2.text, nullptr); }
          | OUTPUT FILE_NAME range NEWLINE
              { save_range(run, $2.text, &$3.range); }
          | NEWLINE
          ;
address   : NUMBER ':' NUMBER
              { /* Runs as soon as the offset is read, before the line end. */
                if ($1.number > 0xFFFF || $3.number > 0xFFFF)
                    fatal_on_line(run.line, "Segment and offset must be <64K.\n");
                $$.number = $1.number * 16 + $3.number; }
          | NUMBER
          ;
range     : address '-' address
              { AddressRange r = {static_cast<int32_t>($1.number),
                                  static_cast<int32_t>($3.number)};
                $$.range = r; }
          | address NUMBER
              { /* 32-bit arithmetic: a count of 0 puts the last address below
                   the first, which the receiving operation refuses. */
                AddressRange r = {static_cast<int32_t>($1.number),
                                  static_cast<int32_t>($1.number + $2.number - 1)};
                $$.range = r; }
          ;
filetype  : EXE
              { $$.file_type = FileType::exe; }
          | BIN
              { $$.file_type = FileType::bin; }
          ;
%%
