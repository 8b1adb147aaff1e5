#!/bin/sh
# SPDX-License-Identifier: MIT
# Lists the largest stack frames of the DOS build (from GCC's -fstack-usage
# files), to be read against the 12 KB stack that the linker scripts reserve
# (a call chain adds up its frames).
#   tools/dos-stack.sh [build/dos] [count]
build=${1:-build/dos} count=${2:-10}
find "$build" -name '*.su' -exec cat {} + |
    sort -t "$(printf '\t')" -k2 -n -r | head -n "$count" |
    awk -F '\t' '{ printf "%6d bytes  %s\n", $2, $1 }'
