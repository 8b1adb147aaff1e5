# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, and the Debian package that CPack makes
# of it (`cpack -G DEB` in the build folder; tools/check-package.sh tests it).
#   bin/                   every program (fwkit_host_program, cmake/fwkit.cmake)
#   share/man/man1/        each program's manual page, gzip-compressed
#   share/doc/fwkit/       README.md, copyright (the licence, once, under the
#                          name Debian gives it), changelog.gz
#                          (packaging/changelog) and examples/ (the sample
#                          machine, disk, updates, the batch file, upgrade.sh)

include(GNUInstallDirs)
set(FWKIT_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/fwkit)

install(FILES README.md DESTINATION ${FWKIT_DOC_DIR})
install(FILES LICENSE DESTINATION ${FWKIT_DOC_DIR} RENAME copyright)
set(changelog_gz ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${FWKIT_DOC_DIR})
install(DIRECTORY examples/ DESTINATION ${FWKIT_DOC_DIR}/examples USE_SOURCE_PERMISSIONS
  PATTERN CMakeLists.txt EXCLUDE
  PATTERN *.cpp EXCLUDE
  PATTERN __pycache__ EXCLUDE
  PATTERN *.swp EXCLUDE
  REGEX "/imgbuild/[^/]*\\.bin$" EXCLUDE)  # the imgbuild example's outputs

# The package. Its dependencies are the shared libraries the programs link
# (dpkg-shlibdeps); the examples need bash, which every Debian system has.
set(CPACK_PACKAGE_NAME fwkit)
set(FWKIT_PACKAGE_CONTACT "The fwkit authors <fwkit@example.org>" CACHE STRING
  "The package's Maintainer: a name and an address in angle brackets")
set(CPACK_PACKAGE_VENDOR "The fwkit authors")
set(CPACK_PACKAGE_CONTACT "${FWKIT_PACKAGE_CONTACT}")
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
# The package's time (cmake/source_date.cmake), for cpack run by hand too:
# packaging/cpack_options.cmake hands it to CPack as SOURCE_DATE_EPOCH, which
# dates the archives' entries.
set(CPACK_FWKIT_SOURCE_DATE_EPOCH ${FWKIT_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_options.cmake)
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
