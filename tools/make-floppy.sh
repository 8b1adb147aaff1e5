#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the upgrade floppy: a 1.44 MB FAT12 image with the kit's DOS
# executables (the build passes those of platform/dos/programs.txt and their
# man pages), UPGRADE.BAT (CR LF), the programs' manuals as text
# (tools/stage-dos-files.sh), the sample disk's images and the microcode
# update file.
#   make-floppy.sh IMAGE SOURCE_DIR EXECUTABLE_OR_MANUAL_PAGE...
set -e
image=$1 src=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$src/tools/stage-dos-files.sh" "$tmp" "$src" "$@"
for f in mainbios video bootblk rs; do
    cp "$src/examples/disk/$f.bin" "$tmp/$(echo "$f" | tr a-z A-Z).BIN"
done
cp "$src/examples/updates/ZOK.BIN" "$tmp/ZOK.BIN"
rm -f "$image.new"
mformat -C -f 1440 -v FWKIT -i "$image.new" ::
mcopy -i "$image.new" "$tmp"/* ::
mv "$image.new" "$image"
