# Programs that the DOS build links as MZ .EXE (every other one is a .COM),
# with the paragraphs of static far memory behind their 64 KB segment.
#   ucload: the update service's two 64 KB scratch pads and its 32 KB stack.
set(FWKIT_DOS_EXE_ucload 0x2800)
