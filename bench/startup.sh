#!/bin/sh
# SPDX-License-Identifier: MIT
# Start-up of the nine host programs against /bin/true, in one run.
#   bench/startup.sh [build-dir] [runs]       (default build/default, 1000 runs)
# Each program takes the path that ends at once: filever and lvlshow without
# arguments, flashinv /X and ucload -? (their usage screens), imgbuild on an
# empty script, romprobe and cpustep on an empty machine. tonea and toneb play
# for a fixed time, so they are timed to their first port access instead
# (bench/start_time.cpp). With hyperfine installed, the seven that end by
# themselves are also timed by it.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/default}/bin" && pwd)
runs=${2:-1000}
[ -x "$bin/filever" ] || { echo "no $bin/filever: build first"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -o "$work/start_time" "$root/bench/start_time.cpp"
mkdir "$work/machine" "$work/tones"
mkfifo "$work/tones/ports.log"
head -c 1024 /dev/zero > "$work/envblk"
cd "$work"
export FWKIT_MACHINE="$work/machine" FWKIT_ENVBLK="$work/envblk"
"$work/start_time" "$runs" /bin/true "$bin/filever" "$bin/flashinv /X" "$bin/lvlshow" \
    "$bin/imgbuild" "$bin/ucload -?" "$bin/romprobe" "$bin/cpustep" \
    "$bin/tonea@$work/tones/ports.log" "$bin/toneb@$work/tones/ports.log"
if command -v hyperfine >/dev/null; then
    echo
    hyperfine -N -i --warmup 100 --runs "$runs" --style none --export-markdown "$work/hf.md" \
        /bin/true "$bin/filever" "$bin/flashinv /X" "$bin/lvlshow" "$bin/imgbuild" \
        "$bin/ucload -?" "$bin/romprobe" "$bin/cpustep" 2>/dev/null
    sed "s|$bin/||" "$work/hf.md"
fi
