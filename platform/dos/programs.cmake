# Programs that the DOS build links as MZ .EXE (every other one is a .COM),
# with the paragraphs of static far memory behind their 64 KB segment.
#   ucload: the update service's two 64 KB scratch pads and its 32 KB stack,
#   as many paragraphs as the binding that uses them lays out
#   (update_service_memory.h, read here so that the number is written once).
set(fwkit_update_memory ${CMAKE_CURRENT_LIST_DIR}/update_service_memory.h)
file(STRINGS ${fwkit_update_memory} fwkit_update_far
  REGEX "^constexpr uint16_t kUpdateServiceFarParas = 0x[0-9A-Fa-f]+;$")
string(REGEX MATCH "0x[0-9A-Fa-f]+" FWKIT_DOS_EXE_ucload "${fwkit_update_far}")
if(NOT FWKIT_DOS_EXE_ucload)
  message(FATAL_ERROR "${fwkit_update_memory}: no kUpdateServiceFarParas line")
endif()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${fwkit_update_memory})

# Compile definitions of a target's DOS twin (FWKIT_DOS_DEFINES_<target>).
#   filever: a 4 KB scan block instead of 64 KB, so that block, stack and a
#   heap of about 34 KB (the working copy of the parent's block and the copy
#   of the own environment) share the 64 KB segment.
set(FWKIT_DOS_DEFINES_filever FILEVER_SCAN_BLOCK=4096)
