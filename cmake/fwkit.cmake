# SPDX-License-Identifier: MIT
# Build helpers shared by every module.
#
# Logic code (everything that is also built for DOS) is compiled with the DOS
# build's language rules, so that a break of them fails the host build at once:
#   -fno-exceptions -fno-rtti   no exceptions, no run-time type information
#   -nostdinc++                 no C++ standard library headers at all; only the
#                               C headers of the platform are reachable, and
#                               tools/check-logic-includes.sh narrows those to
#                               the seven that the DOS C library provides
#                               (platform/dos/include: the six of the language
#                               rules and <stdarg.h>).

# Names of targets: a program is named as it is called (filever), its driver
# is <module>/main.cpp; libraries are fwkit_<module> for a module's logic
# (fwkit_<module>_<part> where it has several), fwkit_host_<operations> for
# host bindings (platform/host/), fwkit_dos_<x> for the DOS build's own,
# fwkit_test_<x> for test support, fwkit_fuzz_<x> for the fuzz targets' and
# fwkit_tool_<x> for the build tools'. The DOS build adds <target>_dos and
# <target>_dosobj twins (cmake/dos.cmake).

set(FWKIT_WARNINGS -Wall -Wextra)
if(FWKIT_WERROR)
  list(APPEND FWKIT_WARNINGS -Werror)
endif()

if(FWKIT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build: every library carries libFuzzer's coverage instrumentation;
# only the fuzz targets link the fuzzer itself (fuzz/CMakeLists.txt).
if(FWKIT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

set(FWKIT_LOGIC_FLAGS -fno-exceptions -fno-rtti -nostdinc++)

# The host build's hardening, as Debian's toolchain builds a package: position
# independent executables, read-only relocations bound at start-up (relro,
# -z now), the checked variants of the C library's string and I/O functions
# where the compiler optimises (_FORTIFY_SOURCE needs it) and a stack
# protector. The sanitizer and fuzz builds keep their own instrumentation
# alone. Build paths are mapped to relative ones, so that no artefact holds
# the folder it was built in (the debug information, __FILE__). Only host
# targets get these (fwkit_host_hardening); the DOS twins keep their flags.
set(FWKIT_HOST_COMPILE_FLAGS
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
  -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
set(FWKIT_HOST_LINK_FLAGS "")
if(NOT FWKIT_SANITIZE AND NOT FWKIT_FUZZ)
  list(APPEND FWKIT_HOST_COMPILE_FLAGS -fPIE -fstack-protector-strong
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
  list(APPEND FWKIT_HOST_LINK_FLAGS -pie -Wl,-z,relro -Wl,-z,now)
endif()

function(fwkit_host_hardening target)
  target_compile_options(${target} PRIVATE ${FWKIT_HOST_COMPILE_FLAGS})
  target_link_options(${target} PRIVATE ${FWKIT_HOST_LINK_FLAGS})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/program_table.cmake)  # FWKIT_PROGRAMS, their DOS kinds

option(FWKIT_DOS "Also build every program as a DOS executable (cmake/dos.cmake)" OFF)
if(FWKIT_DOS AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # The DOS flags (-m16 code, -mstringop-strategy=loop, ...) are GCC's.
  message(WARNING "FWKIT_DOS needs GCC (g++ -m16), not ${CMAKE_CXX_COMPILER_ID}: "
                  "building the host programs only")
  set(FWKIT_DOS OFF)
endif()
if(FWKIT_DOS)
  include(${CMAKE_CURRENT_LIST_DIR}/dos.cmake)
endif()

# fwkit_logic_library(<name> <sources>...)
#   A static library of logic code. Its folder is the include root, so
#   modules include each other as "env/env.h", "platform/ports.h".
function(fwkit_logic_library name)
  add_library(${name} STATIC ${ARGN})
  target_compile_options(${name} PRIVATE ${FWKIT_WARNINGS} ${FWKIT_LOGIC_FLAGS})
  fwkit_host_hardening(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(FWKIT_DOS)
    fwkit_dos_record(LIBRARIES ${name})
  endif()
endfunction()

# fwkit_host_library(<name> <sources>...)
#   Host bindings: may use the whole standard library and POSIX.
function(fwkit_host_library name)
  add_library(${name} STATIC ${ARGN})
  target_compile_options(${name} PRIVATE ${FWKIT_WARNINGS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  fwkit_host_hardening(${name})
endfunction()

# fwkit_install_man_page(<name> <page>)
#   Installs a manual page compressed, as Debian keeps them: gzip -9n, which
#   stores neither the file's name nor its time (the same page gives the same
#   bytes), into build/<preset>/man/<name>.1.gz first.
function(fwkit_install_man_page name page)
  set(out ${CMAKE_BINARY_DIR}/man/${name}.1.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${page} > ${out}
    DEPENDS ${page}
    COMMENT "Compressing the manual page ${name}.1")
  add_custom_target(${name}_man_page ALL DEPENDS ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# fwkit_host_program(<name> MAIN <main.cpp> LIBS <libs>... [NO_INSTALL])
#   A host-only program (fwkit-envblk): the host side of fwkit_program, with
#   the full standard library allowed in its driver.
#   The executable lands in build/<preset>/bin/. `cmake --install` installs it
#   with its manual page, <name>.1 beside its driver, unless NO_INSTALL (a
#   test program built the kit's way).
function(fwkit_host_program name)
  cmake_parse_arguments(P "NO_INSTALL" "MAIN" "LIBS" ${ARGN})
  add_executable(${name} ${P_MAIN})
  if(NOT P_NO_INSTALL)
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # The compilers' identification notes (.comment) are no use to a user;
    # a strip keeps them.
    install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\"
      COMMAND_ERROR_IS_FATAL ANY)")
    fwkit_install_man_page(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.1)
  endif()
  target_compile_options(${name} PRIVATE ${FWKIT_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${P_LIBS} fwkit_host_options)
  fwkit_host_hardening(${name})
  # Start-up as cheap as /bin/true's: the C++ runtime that the host bindings
  # use is linked in, so the loader maps and relocates only the C library
  # (libstdc++ alone doubled the start-up). The sanitizer builds keep the
  # shared runtime their sanitizers expect.
  if(NOT FWKIT_SANITIZE AND NOT FWKIT_FUZZ)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed)
  endif()
endfunction()

# fwkit_program(<name> MAIN <main.cpp> [HOST <sources>...] LIBS <libs>... [NO_INSTALL])
#   A program of the kit: fwkit_host_program with its driver under the logic
#   rules (it is built for DOS too), linked with logic and host libraries, and
#   the host's --help and --version (platform/host_options.h). HOST names
#   the sources that the host build alone compiles into it (the program's
#   host_conventions.cpp), under the logic rules all the same: the DOS
#   executable never holds them.
function(fwkit_program name)
  cmake_parse_arguments(P "NO_INSTALL" "MAIN" "LIBS;HOST" ${ARGN})
  set(no_install)
  if(P_NO_INSTALL)
    set(no_install NO_INSTALL)
  endif()
  fwkit_host_program(${name} MAIN ${P_MAIN} LIBS ${P_LIBS} ${no_install})
  target_compile_options(${name} PRIVATE ${FWKIT_LOGIC_FLAGS})
  if(P_HOST)
    # An object library: its objects go into the program itself, whatever
    # the order of the static libraries that refer to them.
    add_library(fwkit_host_${name} OBJECT ${P_HOST})
    target_compile_options(fwkit_host_${name} PRIVATE ${FWKIT_WARNINGS} ${FWKIT_LOGIC_FLAGS})
    target_include_directories(fwkit_host_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    fwkit_host_hardening(fwkit_host_${name})
    target_link_libraries(${name} PRIVATE fwkit_host_${name})
  endif()
  if(FWKIT_DOS)
    fwkit_dos_record(PROGRAMS ${name})
  endif()
endfunction()

# fwkit_test(<name> <sources>... LIBS <libs>... [LABELS <labels>...])
#   A GoogleTest executable, registered with CTest case by case. Its cases
#   carry the CTest label LABELS, by default the folder they belong to: the
#   program's (filever/, imgbuild/tests/: filever, imgbuild), or the one below
#   tests/ (tests/cases/: cases). `ctest -L imgbuild` runs them.
function(fwkit_test name)
  cmake_parse_arguments(T "" "" "LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE ${FWKIT_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    FWKIT_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    FWKIT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FWKIT_KIT_NAME="${PROJECT_NAME}" FWKIT_KIT_VERSION="${PROJECT_VERSION}")
  if(NOT T_LABELS)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "^tests/" "" folder "${folder}")
    string(REGEX REPLACE "/.*" "" T_LABELS "${folder}")
  endif()
  # CTest names a case as gtest does (a parameter by its name, never by a
  # dump of its bytes).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES
                       PROPERTIES LABELS "${T_LABELS}")
endfunction()
