#!/bin/sh
# SPDX-License-Identifier: MIT
# Puts what a DOS user gets of the kit into one folder: the DOS executables,
# UPGRADE.BAT (CR LF) and each program's manual as plain text (NAME.TXT, CR
# LF: tools/dos-manual.sh). The floppy and the DOS zip are made from it.
#   stage-dos-files.sh DIR SOURCE_DIR FILE...
# A FILE ending in .1 is a manual page to render, any other is copied as is.
set -e
dir=$1 src=$2
shift 2
mkdir -p "$dir"
sed 's/$/\r/' "$src/examples/dos/upgrade.bat" > "$dir/UPGRADE.BAT"
for f in "$@"; do
    case $f in
        *.1) "$src/tools/dos-manual.sh" "$f" "$dir/$(basename "$f" .1 | tr a-z A-Z).TXT" ;;
        *) cp "$f" "$dir/" ;;
    esac
done
