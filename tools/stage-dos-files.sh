#!/bin/sh
# SPDX-License-Identifier: MIT
# Puts what a DOS user gets of the kit into one folder: the DOS executables,
# UPGRADE.BAT, README.TXT (examples/dos/readme.txt), the licence as
# LICENSE.TXT and each program's manual as plain text (NAME.TXT:
# tools/dos-manual.sh), every text with CR LF line ends. The floppy and the
# DOS zip are made from it.
#   stage-dos-files.sh DIR SOURCE_DIR FILE...
# A FILE ending in .1 is a manual page to render, any other is copied as is.
set -e
dir=$1 src=$2
shift 2
mkdir -p "$dir"
sed 's/$/\r/' "$src/examples/dos/upgrade.bat" > "$dir/UPGRADE.BAT"
sed 's/$/\r/' "$src/examples/dos/readme.txt" > "$dir/README.TXT"
sed 's/$/\r/' "$src/LICENSE" > "$dir/LICENSE.TXT"
for f in "$@"; do
    case $f in
        *.1) "$src/tools/dos-manual.sh" "$f" "$dir/$(basename "$f" .1 | tr a-z A-Z).TXT" ;;
        *) cp "$f" "$dir/" ;;
    esac
done
