# Programs that the DOS build links as MZ .EXE (every other one is a .COM),
# with the paragraphs of static far memory behind their 64 KB segment.
#   ucload: the update service's two 64 KB scratch pads and its 32 KB stack.
set(FWKIT_DOS_EXE_ucload 0x2800)

# Compile definitions of a target's DOS twin (FWKIT_DOS_DEFINES_<target>).
#   filever: a 4 KB scan block instead of 64 KB, so that block, stack and a
#   heap of about 34 KB (the working copy of the parent's block and the copy
#   of the own environment) share the 64 KB segment.
set(FWKIT_DOS_DEFINES_filever FILEVER_SCAN_BLOCK=4096)
