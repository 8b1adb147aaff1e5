# SPDX-License-Identifier: MIT
# Generates the parser of grammar.y with a yacc-compatible generator (byacc,
# tables and driver code in separate files) and writes into one header the
# tables, the constants the driver needs, and the rules' actions as one
# function, perform_rule(rule, run, stack, value): the cases of byacc's own
# action switch, by the rule numbers byacc gave them, so no hand-written code
# depends on the order of the rules.
#   cmake -DYACC=<byacc> -DGRAMMAR=<grammar.y> -DWORK=<dir> -DOUT=<header> -P grammar_tables.cmake
execute_process(COMMAND ${YACC} -l -r -b grammar ${GRAMMAR}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${YACC} failed on ${GRAMMAR}: ${err}")
endif()
if(err MATCHES "conflict")
  message(FATAL_ERROR "${GRAMMAR} has conflicts: ${err}")
endif()
file(READ ${WORK}/grammar.code.c code)
file(READ ${WORK}/grammar.tab.c tables)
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
