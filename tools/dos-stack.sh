#!/bin/sh
# Lists the largest stack frames of the DOS build (from GCC's -fstack-usage
# files), against the 12 KB stack that the linker scripts reserve. None of the
# programs recurses, so the deepest call chain stays within a few frames.
#   tools/dos-stack.sh [build/dos] [count]
build=${1:-build/dos} count=${2:-10}
find "$build" -name '*.su' -exec cat {} + |
    sort -t "$(printf '\t')" -k2 -n -r | head -n "$count" |
    awk -F '\t' '{ printf "%6d bytes  %s\n", $2, $1 }'
