#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the upgrade floppy: a 1.44 MB FAT12 image with the staged DOS files
# (tools/stage-dos-files.sh: the kit's DOS executables, UPGRADE.BAT,
# README.TXT, LICENSE.TXT and the programs' manuals as text), the sample
# disk's images and the microcode update file, and the boot sector of
# tools/floppy-boot-sector.s ("Not a system disk").
#   make-floppy.sh IMAGE SOURCE_DIR STAGED_DIR BOOT_SECTOR
# The same files give the same image: every entry is dated SOURCE_DATE_EPOCH
# (which the build sets: cmake/source_date.cmake), the volume serial number
# is that time's low 32 bits (DOS's FORMAT, too, makes it of a time), and the
# files go on in the order of their names.
set -e
image=$1 src=$2 staged=$3 boot=$4
: "${SOURCE_DATE_EPOCH:?the build sets it (cmake/source_date.cmake)}"
export TZ=UTC LC_ALL=C  # FAT keeps local times; one order of names
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/files"
cp "$staged"/* "$tmp/files/"
for f in mainbios video bootblk rs; do
    cp "$src/examples/disk/$f.bin" "$tmp/files/$(echo "$f" | tr a-z A-Z).BIN"
done
cp "$src/examples/updates/ZOK.BIN" "$tmp/files/ZOK.BIN"
touch -d "@$SOURCE_DATE_EPOCH" "$tmp"/files/*
serial=$(printf '%08X' $((SOURCE_DATE_EPOCH % 4294967296)))
mformat -C -f 1440 -v FWKIT -N "$serial" -i "$tmp/floppy.img" ::
mcopy -m -i "$tmp/floppy.img" "$tmp"/files/* ::
# The boot code around mformat's parameter block: the jump (bytes 0-2) and
# bytes 62-511.
dd if="$boot" of="$tmp/floppy.img" bs=1 count=3 conv=notrunc status=none
dd if="$boot" of="$tmp/floppy.img" bs=1 skip=62 seek=62 count=450 conv=notrunc status=none
mv "$tmp/floppy.img" "$image"
