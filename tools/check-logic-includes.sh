#!/bin/sh
# Fails when logic code (everything that is also built for DOS) includes a
# header beyond the six that the DOS build's C library provides, or reaches
# into a host binding. Tests, host bindings, benchmarks and tools are exempt.
# Usage: check-logic-includes.sh [source-dir]
root=${1:-.}
cd "$root" || exit 2
allowed='stdint.h|stddef.h|string.h|stdlib.h|stdio.h|ctype.h|stdarg.h'
status=0
for f in $(find env cpuid filever flashinv lvlshow imgbuild ucload romprobe cpustep tones platform \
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
[ $status -eq 0 ] && echo "logic includes: ok"
exit $status
