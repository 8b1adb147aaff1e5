#!/bin/sh
# Builds the upgrade floppy: a 1.44 MB FAT12 image with the kit's nine DOS
# executables, UPGRADE.BAT (CR LF), the sample disk's images and the
# microcode update file.
#   make-floppy.sh IMAGE DOS_BIN_DIR SOURCE_DIR
set -e
image=$1 bin=$2 src=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sed 's/$/\r/' "$src/examples/dos/upgrade.bat" > "$tmp/UPGRADE.BAT"
for f in mainbios video bootblk rs; do
    cp "$src/examples/disk/$f.bin" "$tmp/$(echo "$f" | tr a-z A-Z).BIN"
done
cp "$src/examples/updates/ZOK.BIN" "$tmp/ZOK.BIN"
rm -f "$image.new"
mformat -C -f 1440 -v FWKIT -i "$image.new" ::
for p in FILEVER.COM FLASHINV.COM LVLSHOW.COM IMGBUILD.COM UCLOAD.EXE ROMPROBE.COM \
         CPUSTEP.COM TONEA.COM TONEB.COM; do
    mcopy -i "$image.new" "$bin/$p" ::
done
mcopy -i "$image.new" "$tmp"/* ::
mv "$image.new" "$image"
