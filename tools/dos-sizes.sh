#!/bin/sh
# SPDX-License-Identifier: MIT
# Prints the sizes of the kit's DOS executables against their goals, as the
# README's table shows them, from the one table of the programs
# (platform/dos/programs.txt). Exits 1 when an executable is missing or
# larger than its goal (the test dos_executables_within_size_goals).
#   tools/dos-sizes.sh [build/dos/bin-dos]
bin=${1:-build/dos/bin-dos}
table=$(dirname "$0")/../platform/dos/programs.txt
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
