# SPDX-License-Identifier: MIT
# The time that every artefact of the build carries (the package's entries,
# the DOS zip's and the floppy's directory entries), so that the same sources
# give the same bytes wherever and whenever they are built:
# FWKIT_SOURCE_DATE_EPOCH, seconds since 1970. SOURCE_DATE_EPOCH from the
# environment when it is set at configure time; else the time of the last
# commit; else, in a tree without its git history (an export), the date of
# the newest entry of packaging/changelog. A new commit configures again.

set(changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
set(FWKIT_SOURCE_DATE_FROM "")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(FWKIT_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  set(FWKIT_SOURCE_DATE_FROM "SOURCE_DATE_EPOCH")
  if(NOT FWKIT_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH=${FWKIT_SOURCE_DATE_EPOCH}: not a number of seconds "
                        "since 1970; unset it to take the last commit's time")
  endif()
else()
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE FWKIT_SOURCE_DATE_EPOCH RESULT_VARIABLE git_status
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} rev-parse --absolute-git-dir --show-toplevel
    OUTPUT_VARIABLE git_dirs OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REPLACE "\n" ";" git_dirs "${git_dirs}")
  list(APPEND git_dirs "" "")
  list(GET git_dirs 0 git_dir)
  list(GET git_dirs 1 git_top)
  file(REAL_PATH ${PROJECT_SOURCE_DIR} source_dir)
  # Only the kit's own history: not that of a repository an export lies in.
  if(git_status EQUAL 0 AND FWKIT_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$" AND git_top STREQUAL source_dir)
    set(FWKIT_SOURCE_DATE_FROM "the last commit")
    foreach(f HEAD logs/HEAD)
      if(EXISTS ${git_dir}/${f})
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                     ${git_dir}/${f})
      endif()
    endforeach()
  else()
    file(STRINGS ${changelog} signature REGEX "^ -- " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- .*>  " "" date "${signature}")
    execute_process(COMMAND date -u -d "${date}" +%s
      OUTPUT_VARIABLE FWKIT_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT FWKIT_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${changelog}: no date in its newest entry's signature line")
    endif()
    set(FWKIT_SOURCE_DATE_FROM "packaging/changelog")
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  endif()
endif()
message(STATUS "fwkit: artefacts dated ${FWKIT_SOURCE_DATE_EPOCH} (from ${FWKIT_SOURCE_DATE_FROM})")
