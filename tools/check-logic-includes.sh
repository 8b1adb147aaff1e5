#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when logic code (everything that is also built for DOS) includes a
# header beyond the seven that the DOS build's C library provides
# (platform/dos/include: the six of the language rules, and <stdarg.h> for
# the functions that hand on a printf argument list), or reaches into a host
# binding. Logic is every top folder of the tree except those that hold host
# code alone (below) and build folders, so a new module is checked without a
# word here; tests, host bindings (platform/host/), benchmarks, fuzz targets
# and tools are exempt.
# Usage: check-logic-includes.sh [source-dir]
root=${1:-.}
cd "$root" || exit 2
allowed='stdint.h|stddef.h|string.h|stdlib.h|stdio.h|ctype.h|stdarg.h'
host_only='bench build cmake envblk examples fuzz scripts tests tools'
folders=""
for d in */; do
    d=${d%/}
    [ -e "$d/CMakeCache.txt" ] && continue
    case " $host_only " in *" $d "*) ;; *) folders="$folders $d" ;; esac
done
status=0
# shellcheck disable=SC2086 # the folder list is split on purpose
for f in $(find $folders \
        \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name '*.y' \) \
        -not -path '*/tests/*' -not -name '*_test.cpp' -not -name '*_test.h' \
        -not -path 'platform/host/*' 2>/dev/null); do
    bad=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' "$f" |
          grep -vE "<($allowed)>")
    host=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/host/' "$f")
    if [ -n "$bad$host" ]; then
        echo "$f: includes outside the logic rules:"
        [ -n "$bad" ] && echo "$bad"
        [ -n "$host" ] && echo "$host"
        status=1
    fi
done
[ $status -eq 0 ] && echo "logic includes: ok (${folders# })"
exit $status
