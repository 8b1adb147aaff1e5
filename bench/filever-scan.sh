#!/bin/sh
# SPDX-License-Identifier: MIT
# filever scanning a large image whose only version marker lies near its end,
# side by side with grep -c -a -F '@(#)' on the same file: wall time and peak
# resident memory of each, at two file sizes, for two kinds of filler:
#   random  pseudo-random bytes without '#': an '@' every 256 bytes on average
#           keeps the marker recogniser busy, yet no marker can form;
#   zeros   NUL bytes: no '@' and no line end at all.
# Usage: bench/filever-scan.sh [build-dir]   (default build/default)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/default}/bin/filever
envblk=$(dirname "$bin")/fwkit-envblk
[ -x "$bin" ] && [ -x "$envblk" ] || { echo "no $bin: build the default preset first" >&2; exit 2; }
work=$(mktemp -d /tmp/fwkit-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
runs=3

# Wall seconds and peak RSS in KB of one run of "$@". The output goes to a
# file: grep treats an output of /dev/null like -q and stops at the first
# match.
measure() {
    if [ -x /usr/bin/time ]; then
        t0=$(date +%s%N)
        /usr/bin/time -f '%M' -o "$work/t" "$@" >"$work/out" 2>&1 || true
        t1=$(date +%s%N)
        echo "$(awk "BEGIN { printf \"%.3f\", ($t1 - $t0) / 1e9 }") $(tail -n 1 "$work/t")"
    else
        python3 - "$work/out" "$@" <<'PY'
import resource, subprocess, sys, time
t = time.monotonic()
subprocess.run(sys.argv[2:], stdout=open(sys.argv[1], "wb"), stderr=subprocess.STDOUT)
print("%.3f %d" % (time.monotonic() - t, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
PY
    fi
}

# The best wall time of $runs runs and the largest peak RSS.
best() {
    b=""; m=0; i=0
    while [ $i -lt $runs ]; do
        r=$(measure "$@")
        t=${r% *}; k=${r#* }
        if [ -z "$b" ] || awk "BEGIN { exit !($t < $b) }"; then b=$t; fi
        [ "$k" -gt "$m" ] && m=$k
        i=$((i + 1))
    done
    echo "$b $m"
}

printf '%-7s %6s  %-8s %9s %12s\n' filler MB program seconds "peak RSS KB"
for filler in random zeros; do
    for mb in 64 256; do
        img=$work/image.bin
        case $filler in
        random) head -c $((mb * 1048576 - 4096)) /dev/urandom | tr '#' '$' >"$img" ;;
        zeros) head -c $((mb * 1048576 - 4096)) /dev/zero >"$img" ;;
        esac
        printf '@(#)Bios VERSION 4.06.12\0' >>"$img"
        head -c 4071 /dev/zero >>"$img"
        cat "$img" >/dev/null  # both read from the page cache

        export FWKIT_ENVBLK=$work/envblk
        "$envblk" create 1024
        "$envblk" set X 1
        set -- $(best "$bin" "MB:$img")
        found=MBDVN=$("$envblk" get MBDVN)
        printf '%-7s %6s  %-8s %9s %12s   %s\n' $filler $mb filever "$1" "$2" "$found"
        set -- $(best grep -c -a -F '@(#)' "$img")
        printf '%-7s %6s  %-8s %9s %12s   %s\n' $filler $mb grep "$1" "$2" \
            "count $(grep -c -a -F '@(#)' "$img")"
    done
done
