#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the DOS zip: the DOS executables it is given (the build passes those
# of platform/dos/programs.txt and their man pages), UPGRADE.BAT and the manuals
# (tools/stage-dos-files.sh), flat, to unpack onto a disk of the user's own.
# With SOURCE_DATE_EPOCH set, every entry carries that time, so that the
# same sources give the same zip.
#   make-dos-zip.sh ZIP SOURCE_DIR EXECUTABLE_OR_MANUAL_PAGE...
set -e
zip=$1 src=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$src/tools/stage-dos-files.sh" "$tmp/files" "$src" "$@"
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    touch -d "@$SOURCE_DATE_EPOCH" "$tmp"/files/*
fi
(cd "$tmp/files" && zip -q -X -D "$tmp/out.zip" ./*)
mv "$tmp/out.zip" "$zip"
