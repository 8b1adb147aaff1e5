# Generates the parser tables of grammar.y with a yacc-compatible generator
# (byacc, tables and driver code in separate files) and writes them, with the
# constants the driver needs, into one header.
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
file(WRITE ${OUT}.new "// Generated from grammar.y; do not edit.\n${defines}${tables}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
