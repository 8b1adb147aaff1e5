#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when a C++ file of the tree differs from the committed .clang-format
# style. Usage: check-format.sh [source-dir]
cd "${1:-.}" || exit 2
command -v clang-format >/dev/null || { echo "clang-format not installed"; exit 1; }
status=0
for f in $(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h'); do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        echo "$f: not in the committed style (clang-format -i $f)"
        status=1
    fi
done
[ $status -eq 0 ] && echo "format: ok"
exit $status
