#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when a source file of the tree (C++, the grammar, linker and assembler
# files, CMake, shell and Python scripts) lacks the licence line
# "SPDX-License-Identifier: MIT" in its first three lines (LICENSE holds the
# text). Usage: check-license-lines.sh [source-dir]
src=${1:-.}
files=$("$(dirname "$0")/list-sources.sh" "$src" '*.cpp' '*.h' '*.y' '*.ld' '*.s' '*.sh' \
        '*.py' '*.cmake' 'CMakeLists.txt') || exit 2
[ -n "$files" ] || { echo "no sources found in $src"; exit 1; }
cd "$src" || exit 2
status=0
for f in $files .ci/run scripts/setup-deps; do
    if ! head -3 "$f" | grep -q 'SPDX-License-Identifier: MIT'; then
        echo "$f: no SPDX-License-Identifier: MIT line at its head"
        status=1
    fi
done
[ $status -eq 0 ] && echo "licence lines: ok"
exit $status
