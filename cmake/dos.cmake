# SPDX-License-Identifier: MIT
# The DOS build (FWKIT_DOS=ON, preset "dos"): every program again as a
# real-mode executable, from the same logic sources, with the stock g++ -m16
# and GNU ld.
#
# fwkit_logic_library() and fwkit_program() record their targets; at the end
# of the configuration each recorded target gets a twin compiled with the
# flags below and the DOS C library's headers (platform/dos/include) instead
# of the host's. A program's twin is linked by ld with a linker script into
# bin-dos/NAME.COM or NAME.EXE, as its row of platform/dos/programs.txt says
# (cmake/program_table.cmake); a program without a row (the DOS tests'
# helpers) is a .COM. Host libraries (platform/host) have no twin:
# platform/dos provides the same operations.

set(FWKIT_DOS_FLAGS
  -m16 -march=i486 -mno-sse -mno-mmx -mno-80387 -Os -ffreestanding
  -fno-exceptions -fno-rtti -fno-pic -fno-asynchronous-unwind-tables
  -fno-delete-null-pointer-checks -mstringop-strategy=loop
  -fno-tree-loop-distribute-patterns -fno-threadsafe-statics -fno-stack-protector
  -ffunction-sections -fdata-sections -fstack-usage
  -nostdinc -nostdinc++ -isystem ${PROJECT_SOURCE_DIR}/platform/dos/include
  ${FWKIT_WARNINGS})
set(FWKIT_DOS_BIN_DIR ${CMAKE_BINARY_DIR}/bin-dos)
file(MAKE_DIRECTORY ${FWKIT_DOS_BIN_DIR})

set_property(GLOBAL PROPERTY FWKIT_DOS_LIBRARIES "")
set_property(GLOBAL PROPERTY FWKIT_DOS_PROGRAMS "")

function(fwkit_dos_record kind name)
  set_property(GLOBAL APPEND PROPERTY FWKIT_DOS_${kind} ${name})
endfunction()

# Compiles `target`'s sources (relative to its folder) into an object
# library <target>_dosobj.
function(fwkit_dos_objects target out)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  fwkit_dos_compile(${target}_dosobj "${dir}" ${srcs})
  # Include folders and definitions of the host target (generated headers
  # among them: the host target generates them first).
  get_target_property(incs ${target} INCLUDE_DIRECTORIES)
  if(incs)
    target_include_directories(${target}_dosobj PRIVATE ${incs})
  endif()
  get_target_property(defs ${target} COMPILE_DEFINITIONS)
  if(defs)
    target_compile_definitions(${target}_dosobj PRIVATE ${defs})
  endif()
  add_dependencies(${target}_dosobj ${target})
  if(DEFINED FWKIT_DOS_DEFINES_${target})
    target_compile_definitions(${target}_dosobj PRIVATE ${FWKIT_DOS_DEFINES_${target}})
  endif()
  set(${out} ${target}_dosobj PARENT_SCOPE)
endfunction()

function(fwkit_dos_compile objlib dir)
  set(abs "")
  foreach(s IN LISTS ARGN)
    if(IS_ABSOLUTE "${s}")
      list(APPEND abs "${s}")
    else()
      list(APPEND abs "${dir}/${s}")
    endif()
  endforeach()
  add_library(${objlib} OBJECT ${abs})
  target_compile_options(${objlib} PRIVATE ${FWKIT_DOS_FLAGS})
  target_include_directories(${objlib} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# The twins of the logic libraries that `target` links, directly or not.
function(fwkit_dos_deps target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${t} ${prop})
      if(libs)
        foreach(l IN LISTS libs)
          if(TARGET ${l}_dos AND NOT l IN_LIST seen)
            list(APPEND seen ${l})
            list(APPEND todo ${l})
          endif()
        endforeach()
      endif()
    endforeach()
  endwhile()
  list(TRANSFORM seen APPEND _dos)
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(fwkit_dos_finish)
  get_property(libs GLOBAL PROPERTY FWKIT_DOS_LIBRARIES)
  foreach(l IN LISTS libs)
    fwkit_dos_objects(${l} obj)
    add_library(${l}_dos STATIC $<TARGET_OBJECTS:${obj}>)
  endforeach()
  get_property(progs GLOBAL PROPERTY FWKIT_DOS_PROGRAMS)
  foreach(p IN LISTS FWKIT_PROGRAMS)
    if(NOT p IN_LIST progs)
      message(FATAL_ERROR "${FWKIT_PROGRAM_TABLE} lists ${p}, which no fwkit_program() builds")
    endif()
  endforeach()
  foreach(p IN LISTS progs)
    fwkit_dos_program(${p})
  endforeach()
  fwkit_dos_floppy()
endfunction()

# The path of a program's DOS executable: bin-dos/NAME.COM or NAME.EXE.
function(fwkit_dos_executable name out)
  string(TOUPPER ${name} upper)
  if(DEFINED FWKIT_DOS_KIND_${name})
    set(${out} ${FWKIT_DOS_BIN_DIR}/${upper}.${FWKIT_DOS_KIND_${name}} PARENT_SCOPE)
  else()
    set(${out} ${FWKIT_DOS_BIN_DIR}/${upper}.COM PARENT_SCOPE)
  endif()
endfunction()

# What a DOS user gets: the upgrade floppy (tools/make-floppy.sh),
# build/<preset>/fwkit-upgrade.img, also alone with `--target floppy`; and the
# zip of the executables, the batch file and the manuals rendered as text
# (tools/make-dos-zip.sh), build/<preset>/fwkit-<version>-dos.zip, also alone
# with `--target dos-zip`.
function(fwkit_dos_floppy)
  set(exes "")
  set(pages "")
  foreach(p IN LISTS FWKIT_PROGRAMS)
    fwkit_dos_executable(${p} exe)
    list(APPEND exes ${exe})
    get_target_property(dir ${p} SOURCE_DIR)
    list(APPEND pages ${dir}/${p}.1)
  endforeach()
  # The files a DOS user gets, staged once for the floppy and the zip (the
  # manuals are rendered here, a single time).
  set(staged ${CMAKE_BINARY_DIR}/dos-files)
  set(staged_stamp ${CMAKE_BINARY_DIR}/dos-files.stamp)
  add_custom_command(OUTPUT ${staged_stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${staged}
    COMMAND ${PROJECT_SOURCE_DIR}/tools/stage-dos-files.sh ${staged} ${PROJECT_SOURCE_DIR}
            ${exes} ${pages}
    COMMAND ${CMAKE_COMMAND} -E touch ${staged_stamp}
    DEPENDS ${exes} ${pages} ${PROJECT_SOURCE_DIR}/tools/stage-dos-files.sh
            ${PROJECT_SOURCE_DIR}/tools/dos-manual.sh ${PROJECT_SOURCE_DIR}/examples/dos/upgrade.bat
            ${PROJECT_SOURCE_DIR}/examples/dos/readme.txt ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Staging the DOS executables, manuals, UPGRADE.BAT, README.TXT and LICENSE.TXT")

  # The floppy's boot sector ("Not a system disk"), 16-bit code.
  set(boot_source ${PROJECT_SOURCE_DIR}/tools/floppy-boot-sector.s)
  set(boot ${CMAKE_BINARY_DIR}/floppy-boot-sector.bin)
  add_custom_command(OUTPUT ${boot}
    COMMAND as --32 -o ${boot}.o ${boot_source}
    COMMAND ld -m elf_i386 -Ttext=0x7C00 --oformat binary -o ${boot} ${boot}.o
    DEPENDS ${boot_source}
    COMMENT "Assembling the upgrade floppy's boot sector")

  # Both dated by the sources (cmake/source_date.cmake), never by the build.
  set(dated ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${FWKIT_SOURCE_DATE_EPOCH})
  set(img ${CMAKE_BINARY_DIR}/fwkit-upgrade.img)
  file(GLOB samples ${PROJECT_SOURCE_DIR}/examples/disk/*.bin)
  add_custom_command(OUTPUT ${img}
    COMMAND ${dated} ${PROJECT_SOURCE_DIR}/tools/make-floppy.sh ${img} ${PROJECT_SOURCE_DIR}
            ${staged} ${boot}
    DEPENDS ${staged_stamp} ${samples} ${boot} ${PROJECT_SOURCE_DIR}/tools/make-floppy.sh
            ${PROJECT_SOURCE_DIR}/examples/updates/ZOK.BIN
    COMMENT "Building the upgrade floppy ${img}")
  add_custom_target(floppy ALL DEPENDS ${img})

  set(zip ${CMAKE_BINARY_DIR}/fwkit-${PROJECT_VERSION}-dos.zip)
  add_custom_command(OUTPUT ${zip}
    COMMAND ${dated} ${PROJECT_SOURCE_DIR}/tools/make-dos-zip.sh ${zip} ${staged}
    DEPENDS ${staged_stamp} ${PROJECT_SOURCE_DIR}/tools/make-dos-zip.sh
    COMMENT "Building the DOS zip ${zip}")
  add_custom_target(dos-zip ALL DEPENDS ${zip})

  if(FWKIT_TESTS)
    add_test(NAME dos_zip_and_floppy_carry_the_manuals
      COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/check-dos-files.py ${zip} ${img} ${exes})
    set_tests_properties(dos_zip_and_floppy_carry_the_manuals PROPERTIES LABELS package)
    # Each executable within the size goal of its row (tools/dos-sizes.sh
    # prints the table and fails on a size above its goal or a missing file).
    add_test(NAME dos_executables_within_size_goals
      COMMAND ${PROJECT_SOURCE_DIR}/tools/dos-sizes.sh ${FWKIT_DOS_BIN_DIR})
    set_tests_properties(dos_executables_within_size_goals PROPERTIES LABELS checks)
    # The README's size table is that table.
    add_test(NAME readme_dos_sizes_as_built
      COMMAND ${PROJECT_SOURCE_DIR}/tools/check-readme-sizes.sh ${PROJECT_SOURCE_DIR}/README.md
              ${FWKIT_DOS_BIN_DIR})
    set_tests_properties(readme_dos_sizes_as_built PROPERTIES LABELS checks)
  endif()
endfunction()

# Links one program: crt0 first, then its objects, its libraries' twins and
# the DOS bindings and C library, in one group so that their order is free.
function(fwkit_dos_program name)
  fwkit_dos_objects(${name} obj)
  fwkit_dos_deps(${name} deps)
  fwkit_dos_link(${name} ${obj} "${deps}")
endfunction()

# fwkit_dos_only_program(<name> <sources>...)
#   A program for DOS alone (the harness's helpers): no host twin.
function(fwkit_dos_only_program name)
  fwkit_dos_compile(${name}_dosobj ${CMAKE_CURRENT_SOURCE_DIR} ${ARGN})
  fwkit_dos_link(${name} ${name}_dosobj "")
endfunction()

function(fwkit_dos_link name obj deps)
  string(TOUPPER ${name} upper)
  fwkit_dos_executable(${name} out)
  set(script ${PROJECT_SOURCE_DIR}/platform/dos/com.ld)
  set(defsyms "")
  if("${FWKIT_DOS_KIND_${name}}" STREQUAL "EXE")
    set(script ${PROJECT_SOURCE_DIR}/platform/dos/exe.ld)
    set(defsyms --defsym=__dos_far_paras=${FWKIT_DOS_FAR_${name}})
  endif()
  # Logic that the bindings themselves use (platform/parent_env_locate.h for parent_env).
  foreach(l fwkit_parent_env_locate)
    if(TARGET ${l}_dos AND NOT ${l}_dos IN_LIST deps)
      list(APPEND deps ${l}_dos)
    endif()
  endforeach()
  set(archives "")
  foreach(d IN LISTS deps ITEMS fwkit_dos_platform)
    list(APPEND archives $<TARGET_FILE:${d}>)
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND ld -m elf_i386 -T ${script} ${defsyms} --gc-sections --no-warn-rwx-segments -Map=${out}.map -o ${out}.elf
            $<TARGET_OBJECTS:fwkit_dos_crt0> $<TARGET_OBJECTS:${obj}>
            --start-group ${archives} --end-group
    COMMAND objcopy -O binary ${out}.elf ${out}
    DEPENDS ${obj} fwkit_dos_crt0 ${deps} fwkit_dos_platform ${script}
            $<TARGET_OBJECTS:${obj}> $<TARGET_OBJECTS:fwkit_dos_crt0>
    COMMAND_EXPAND_LISTS
    COMMENT "Linking DOS executable ${upper}")
  add_custom_target(${name}_dos ALL DEPENDS ${out})
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL fwkit_dos_finish)
