#!/bin/sh
# SPDX-License-Identifier: MIT
# Lists the largest stack frames of the DOS build (from GCC's -fstack-usage
# files), to be read against the 12 KB stack that the linker scripts reserve
# (a call chain adds up its frames).
#   tools/dos-stack.sh [BUILD_DIR] [count]
# BUILD_DIR is by default the dos preset's, build/dos of the source tree (the
# default preset's build/default has the same files); without it the script
# says so and exits 2.
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build/dos} count=${2:-10}
if [ ! -d "$build" ]; then
    echo "dos-stack.sh: $build: no such folder; build it (cmake --workflow --preset dos) or name another (build/default)" >&2
    exit 2
fi
find "$build" -name '*.su' -exec cat {} + |
    sort -t "$(printf '\t')" -k2 -n -r | head -n "$count" |
    awk -F '\t' '{ printf "%6d bytes  %s\n", $2, $1 }'
