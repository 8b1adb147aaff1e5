#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the upgrade floppy: a 1.44 MB FAT12 image with the staged DOS files
# (tools/stage-dos-files.sh: the kit's DOS executables, UPGRADE.BAT and the
# programs' manuals as text), the sample disk's images and the microcode
# update file.
#   make-floppy.sh IMAGE SOURCE_DIR STAGED_DIR
set -e
image=$1 src=$2 staged=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -p "$staged"/* "$tmp/"
for f in mainbios video bootblk rs; do
    cp "$src/examples/disk/$f.bin" "$tmp/$(echo "$f" | tr a-z A-Z).BIN"
done
cp "$src/examples/updates/ZOK.BIN" "$tmp/ZOK.BIN"
rm -f "$image.new"
mformat -C -f 1440 -v FWKIT -i "$image.new" ::
mcopy -i "$image.new" "$tmp"/* ::
mv "$image.new" "$image"
