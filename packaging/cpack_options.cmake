# SPDX-License-Identifier: MIT
# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): the archives'
# entries carry the build's source date (cmake/source_date.cmake), unless
# SOURCE_DATE_EPOCH is set for this cpack run.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_FWKIT_SOURCE_DATE_EPOCH}")
endif()
