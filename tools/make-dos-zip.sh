#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the DOS zip from the staged DOS files (tools/stage-dos-files.sh: the
# DOS executables, UPGRADE.BAT and the manuals), flat, to unpack onto a disk of
# the user's own. With SOURCE_DATE_EPOCH set, every entry carries that time,
# so that the same sources give the same zip.
#   make-dos-zip.sh ZIP STAGED_DIR
set -e
zip=$1 staged=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A copy of its own: the staged files also go onto the floppy, with their times.
mkdir "$tmp/files"
cp -p "$staged"/* "$tmp/files/"
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    touch -d "@$SOURCE_DATE_EPOCH" "$tmp"/files/*
fi
(cd "$tmp/files" && zip -q -X -D "$tmp/out.zip" ./*)
mv "$tmp/out.zip" "$zip"
