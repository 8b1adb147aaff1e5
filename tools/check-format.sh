#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when a C++ file of the tree differs from the committed .clang-format
# style. The files go to clang-format in batches run side by side (one start
# per file would cost seconds). Usage: check-format.sh [source-dir]
src=${1:-.}
command -v clang-format >/dev/null || { echo "clang-format not installed"; exit 1; }
files=$("$(dirname "$0")/list-sources.sh" "$src" '*.cpp' '*.h') || exit 2
[ -n "$files" ] || { echo "no C++ files found in $src"; exit 1; }
cd "$src" || exit 2
report=$(printf '%s\n' "$files" |
         xargs -d '\n' -n 32 -P "$(nproc)" clang-format --dry-run --Werror 2>&1)
status=$?
bad=$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*clang-format-violations.*/\1/p' |
      sort -u)
for f in $bad; do
    echo "$f: not in the committed style (clang-format -i $f)"
done
if [ $status -ne 0 ] && [ -z "$bad" ]; then
    printf '%s\n' "$report"  # clang-format failed for another reason
fi
[ $status -eq 0 ] && echo "format: ok"
[ $status -eq 0 ]
