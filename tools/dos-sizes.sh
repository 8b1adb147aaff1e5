#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints the sizes of the kit's DOS executables against their goals, as the
# README's table shows them, from the one table of the programs
# (platform/dos/programs.txt). Exits 1 when an executable is missing or
# larger than its goal (the test dos_executables_within_size_goals).
#   tools/dos-sizes.sh [BIN_DOS_DIR]
# BIN_DOS_DIR is by default the dos preset's, build/dos/bin-dos of the source
# tree (the default preset's is build/default/bin-dos); without it the script
# says so and exits 2.
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/dos/bin-dos}
table=$root/platform/dos/programs.txt
if [ ! -d "$bin" ]; then
    echo "dos-sizes.sh: $bin: no such folder; build it (cmake --workflow --preset dos) or name another (build/default/bin-dos)" >&2
    exit 2
fi
rows=$(sed 's/#.*//' "$table") || exit 2
status=0
printf '| Executable | Bytes | Goal | Meets it |\n|---|---|---|---|\n'
while read -r program kind goal _; do
    [ -n "$program" ] || continue
    name=$(echo "$program" | tr a-z A-Z).$kind
    size=$(stat -c %s "$bin/$name" 2>/dev/null) || size=missing
    if [ "$size" != missing ] && [ "$size" -le "$goal" ]; then
        ok=yes
    else
        ok=no status=1
    fi
    printf '| `%s` | %s | %s KB | %s |\n' "$name" "$size" $((goal / 1024)) "$ok"
done <<EOF_ROWS
$rows
EOF_ROWS
exit $status
