# SPDX-License-Identifier: MIT
# The kit's programs and how each one is built for DOS, read from the one
# table of them, platform/dos/programs.txt:
#   FWKIT_PROGRAMS           the programs, in the table's order
#   FWKIT_DOS_KIND_<p>       COM or EXE
#   FWKIT_DOS_FAR_<p>        EXE: paragraphs of far memory behind its segment
#                            (a number, or the name of a constant of a DOS
#                            binding's header, "header.h:kName", read from it
#                            so that the binding's layout and the reservation
#                            are one number)
#   FWKIT_DOS_DEFINES_<p>    compile definitions of the DOS build only (a list)

set(FWKIT_PROGRAM_TABLE ${PROJECT_SOURCE_DIR}/platform/dos/programs.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FWKIT_PROGRAM_TABLE})

function(fwkit_read_program_table table)
  set(programs "")
  file(STRINGS ${table} rows)
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "#.*" "" row "${row}")
    string(STRIP "${row}" row)
    if(row STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" cols "${row}")
    list(LENGTH cols n)
    if(NOT n EQUAL 5)
      message(FATAL_ERROR "${table}: \"${row}\": not the five columns program kind goal far defines")
    endif()
    list(GET cols 0 p)
    list(GET cols 1 kind)
    list(GET cols 2 goal)
    list(GET cols 3 far)
    list(GET cols 4 defines)
    if(NOT kind MATCHES "^(COM|EXE)$" OR NOT goal MATCHES "^[0-9]+$"
       OR (kind STREQUAL "COM" AND NOT far STREQUAL "-")
       OR (kind STREQUAL "EXE" AND NOT far MATCHES "^(0x[0-9A-Fa-f]+|[0-9]+|[a-z_]+\\.h:k[A-Za-z]+)$"))
      message(FATAL_ERROR "${table}: \"${row}\": the kind is COM or EXE, the goal a number of "
                          "bytes, and far memory (a number of paragraphs) goes with EXE alone")
    endif()
    list(APPEND programs ${p})
    set(FWKIT_DOS_KIND_${p} ${kind} PARENT_SCOPE)
    if(far MATCHES "^([a-z_]+\\.h):(k[A-Za-z]+)$")
      set(header ${PROJECT_SOURCE_DIR}/platform/dos/${CMAKE_MATCH_1})
      set(name ${CMAKE_MATCH_2})
      file(STRINGS ${header} line REGEX "^constexpr uint16_t ${name} = 0x[0-9A-Fa-f]+;$")
      string(REGEX MATCH "0x[0-9A-Fa-f]+" far "${line}")
      if(NOT far)
        message(FATAL_ERROR "${table}: ${p}: no line \"constexpr uint16_t ${name} = 0x...;\" in ${header}")
      endif()
      set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
    endif()
    if(kind STREQUAL "EXE")
      set(FWKIT_DOS_FAR_${p} ${far} PARENT_SCOPE)
    endif()
    if(NOT defines STREQUAL "-")
      string(REPLACE "," ";" defines "${defines}")
      set(FWKIT_DOS_DEFINES_${p} ${defines} PARENT_SCOPE)
    endif()
  endforeach()
  set(FWKIT_PROGRAMS ${programs} PARENT_SCOPE)
endfunction()

fwkit_read_program_table(${FWKIT_PROGRAM_TABLE})
