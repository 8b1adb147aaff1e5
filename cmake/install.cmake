# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, and the Debian package that CPack makes
# of it (`cpack -G DEB` in the build folder; tools/check-package.sh tests it).
#   bin/                   every program of the tree (fwkit_install_programs)
#   share/man/man1/        every manual page of the tree
#   share/doc/fwkit/       README.md, LICENSE (also as Debian's copyright file)
#                          and examples/ (the sample machine, disk, updates,
#                          the batch file and upgrade.sh)

include(GNUInstallDirs)
set(FWKIT_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/fwkit)

# Every executable target is a program to install except tests, benchmarks,
# fuzz targets (a target made by fwkit_test, or one whose first source lies
# in a tests/, bench/ or fuzz/ folder) and build tools that set the target
# property FWKIT_NO_INSTALL. So a new program is installed without a rule of
# its own. Called once the whole tree is configured.
function(fwkit_install_programs dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    get_target_property(no_install ${t} FWKIT_NO_INSTALL)
    if(NOT type STREQUAL "EXECUTABLE" OR no_install)
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(GET sources 0 first)
    if(NOT IS_ABSOLUTE "${first}")
      set(first ${dir}/${first})
    endif()
    file(RELATIVE_PATH first ${PROJECT_SOURCE_DIR} ${first})
    if(NOT "/${first}" MATCHES "/(tests|bench|fuzz)/")
      install(TARGETS ${t} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s IN LISTS subdirs)
    fwkit_install_programs(${s})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL fwkit_install_programs
               ${PROJECT_SOURCE_DIR})

# The manual pages: each program's folder holds its own (two levels deep at
# most, so that a build folder inside the tree is never searched).
file(GLOB man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/*/*.1 ${PROJECT_SOURCE_DIR}/*/*/*.1)
list(FILTER man_pages EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/build/")
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md LICENSE DESTINATION ${FWKIT_DOC_DIR})
install(FILES LICENSE DESTINATION ${FWKIT_DOC_DIR} RENAME copyright)
install(DIRECTORY examples/ DESTINATION ${FWKIT_DOC_DIR}/examples USE_SOURCE_PERMISSIONS
  PATTERN CMakeLists.txt EXCLUDE
  PATTERN *.cpp EXCLUDE
  PATTERN __pycache__ EXCLUDE
  PATTERN *.swp EXCLUDE
  REGEX "/imgbuild/[^/]*\\.bin$" EXCLUDE)  # the imgbuild example's outputs

# The package. Its dependencies are the shared libraries the programs link
# (dpkg-shlibdeps); the examples need bash, which every Debian system has.
set(CPACK_PACKAGE_NAME fwkit)
set(CPACK_PACKAGE_VENDOR "The fwkit authors")
set(CPACK_PACKAGE_CONTACT "The fwkit authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "firmware upgrade kit for late-1990s PCs")
set(CPACK_PACKAGE_DESCRIPTION "\
Nine small command-line programs that an upgrade batch file runs one after
the other: they inventory the firmware in the flash device, compare it with
the images on an upgrade disk, show a table of recommendations, build and
patch firmware images from scripts, load processor microcode through the
BIOS, probe the machine and beep. On Linux they run against a directory that
models one PC (FWKIT_MACHINE) and an environment block file (FWKIT_ENVBLK);
a sample machine, an upgrade disk and the upgrade flow are in the examples.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
find_program(FWKIT_DPKG_DEB dpkg-deb)
if(FWKIT_DPKG_DEB)
  set(CPACK_GENERATOR DEB TGZ)
else()
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git/" "__pycache__")
include(CPack)
