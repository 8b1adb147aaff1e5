# SPDX-License-Identifier: MIT
# Generates the parser of grammar.y with a yacc-compatible generator (byacc,
# tables and driver code in separate files) and writes into one header the
# tables, the constants the driver needs, and the rules' actions as one
# function, perform_rule(rule, run, stack, value): the cases of byacc's own
# action switch, by the rule numbers byacc gave them, so no hand-written code
# depends on the order of the rules. Into a second header it writes the
# tokens: enum Token with the number byacc gave each (kTokenNamePart for the
# token NAME_PART), and the keyword table kKeywords, the tokens of the %token
# lines of grammar.y marked /* keywords */, as lower-case texts in ascending
# order.
#   cmake -DYACC=<byacc> -DGRAMMAR=<grammar.y> -DWORK=<dir> -DOUT=<header>
#         -DTOKENS_OUT=<header> -P grammar_tables.cmake
execute_process(COMMAND ${YACC} -l -r -d -b grammar ${GRAMMAR}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${YACC} failed on ${GRAMMAR}: ${err}")
endif()
if(err MATCHES "conflict")
  message(FATAL_ERROR "${GRAMMAR} has conflicts: ${err}")
endif()
file(READ ${WORK}/grammar.code.c code)
file(READ ${WORK}/grammar.tab.c tables)
file(STRINGS ${WORK}/grammar.tab.h token_lines REGEX "^#define [A-Z][A-Z0-9_]* [0-9]+$")
# NAME_PART -> kTokenNamePart
function(token_enumerator name out)
  string(TOLOWER "${name}" lower)
  string(REPLACE "_" ";" parts "${lower}")
  set(enumerator kToken)
  foreach(part IN LISTS parts)
    string(SUBSTRING "${part}" 0 1 head)
    string(SUBSTRING "${part}" 1 -1 tail)
    string(TOUPPER "${head}" head)
    string(APPEND enumerator "${head}${tail}")
  endforeach()
  set(${out} ${enumerator} PARENT_SCOPE)
endfunction()
set(enumerators "    kTokenEnd = 0,\n")
foreach(line IN LISTS token_lines)
  string(REGEX REPLACE "^#define ([A-Z0-9_]+) ([0-9]+)$" "\\1;\\2" token "${line}")
  list(GET token 0 name)
  list(GET token 1 number)
  token_enumerator(${name} enumerator)
  string(APPEND enumerators "    ${enumerator} = ${number},\n")
endforeach()
if(token_lines STREQUAL "")
  message(FATAL_ERROR "no token numbers in the generated parser")
endif()
file(STRINGS ${GRAMMAR} keyword_lines REGEX "^%token .*/\\* keywords \\*/")
set(keywords "")
foreach(line IN LISTS keyword_lines)
  string(REGEX REPLACE "^%token (.*)/\\* keywords \\*/.*$" "\\1" names "${line}")
  string(STRIP "${names}" names)
  string(REGEX REPLACE "[ \t]+" ";" names "${names}")
  list(APPEND keywords ${names})
endforeach()
if(keywords STREQUAL "")
  message(FATAL_ERROR "no keywords in ${GRAMMAR}")
endif()
list(TRANSFORM keywords TOLOWER)
list(SORT keywords)
set(rows "")
foreach(keyword IN LISTS keywords)
  string(TOUPPER "${keyword}" name)
  token_enumerator(${name} enumerator)
  string(APPEND rows "    {\"${keyword}\", ${enumerator}},\n")
endforeach()
file(WRITE ${TOKENS_OUT}.new "// Generated from grammar.y; do not edit.
#ifndef FWKIT_IMGBUILD_GRAMMAR_TOKENS_H
#define FWKIT_IMGBUILD_GRAMMAR_TOKENS_H

// The token codes: a single character is its own code.
enum Token : int {
${enumerators}};

struct Keyword {
    const char* name; // in lower case
    Token token;
};

// The keywords, in ascending order of the texts.
constexpr Keyword kKeywords[] = {
${rows}};

#endif
")
file(COPY_FILE ${TOKENS_OUT}.new ${TOKENS_OUT} ONLY_IF_DIFFERENT)
set(defines "")
foreach(name YYFINAL YYTABLESIZE YYERRCODE)
  if(NOT code MATCHES "#define ${name}[ \t]+([0-9]+)")
    message(FATAL_ERROR "no ${name} in the generated parser")
  endif()
  string(APPEND defines "#define ${name} ${CMAKE_MATCH_1}\n")
endforeach()
# The action switch: from its first case to its default.
string(FIND "${code}" "switch (yyn)" at)
if(at LESS 0)
  message(FATAL_ERROR "no action switch in the generated parser")
endif()
string(SUBSTRING "${code}" ${at} -1 code)
string(FIND "${code}" "case " first)
string(FIND "${code}" "default:" last)
if(first LESS 0 OR last LESS first)
  message(FATAL_ERROR "no actions in the generated parser")
endif()
math(EXPR length "${last} - ${first}")
string(SUBSTRING "${code}" ${first} ${length} cases)
set(actions "
// The actions of grammar.y. yystack.l_mark points at the value of the rule's
// last item (byacc writes $n as l_mark[n - length]); yyval is the rule's value.
struct GrammarStack {
    SemanticValue* l_mark;
};
inline void perform_rule(int yyn, RunState& run, GrammarStack yystack, SemanticValue& yyval) {
    switch (yyn) {
${cases}    default:
        break;
    }
}
")
file(WRITE ${OUT}.new "// Generated from grammar.y; do not edit.\n${defines}${tables}${actions}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
