#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the DOS zip from the staged DOS files (tools/stage-dos-files.sh: the
# DOS executables, UPGRADE.BAT, README.TXT, LICENSE.TXT and the manuals),
# flat, to unpack onto a disk of the user's own.
#   make-dos-zip.sh ZIP STAGED_DIR
# The same files give the same zip: every entry is dated SOURCE_DATE_EPOCH
# (which the build sets: cmake/source_date.cmake) and has the same
# permissions, without extra fields (-X), in the order of the names.
set -e
zip=$1 staged=$2
: "${SOURCE_DATE_EPOCH:?the build sets it (cmake/source_date.cmake)}"
export TZ=UTC LC_ALL=C  # zip keeps local times; one order of names
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/files"
cp "$staged"/* "$tmp/files/"
chmod 644 "$tmp"/files/*
touch -d "@$SOURCE_DATE_EPOCH" "$tmp"/files/*
(cd "$tmp/files" && zip -q -X -D "$tmp/out.zip" ./*)
mv "$tmp/out.zip" "$zip"
