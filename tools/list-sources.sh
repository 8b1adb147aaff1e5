#!/bin/sh
# SPDX-License-Identifier: MIT
# Lists the files of the source tree whose names match the given patterns
# (shell patterns for a file's name, at any depth), one path a line, relative
# to the tree. In a git checkout of the tree: those that git tracks. In a
# source export without .git (a release tarball): every such file outside the
# build trees (build/, any other folder holding a CMakeCache.txt, CMake's
# CMakeFiles/), which hold sources that CMake and the grammar generator write.
# Usage: list-sources.sh SOURCE_DIR PATTERN...
cd "$1" || exit 2
shift
top=$(git rev-parse --show-toplevel 2>/dev/null)
if [ -n "$top" ] && [ "$(cd "$top" && pwd -P)" = "$(pwd -P)" ]; then
    for p in "$@"; do
        set -- "$@" ":(glob)**/$p"
        shift
    done
    exec git ls-files -- "$@"
fi
for p in "$@"; do
    set -- "$@" -o -name "$p"
    shift
done
shift # the first -o
find . -type d \( -name .git -o -name CMakeFiles -o -path ./build \
    -o \( ! -path . -exec test -e '{}/CMakeCache.txt' ';' \) \) -prune -o -type f \( "$@" \) -print | sed 's|^\./||' | sort
