#!/bin/sh
# SPDX-License-Identifier: MIT
# imgbuild's 16 MB job side by side, in one run, with cat and cp of the same
# bytes and with srec_cat (Debian package srecord) doing the same work:
# load a 16 MB file into a 16 MB window, fill three 4 MB ranges with bytes,
# words and doublewords, put a checksum byte at the last address that makes
# the window sum to zero, and write the window over an existing 16 MB file.
# Both job outputs must be equal. Each command runs over its own existing
# output, round by round, after a sync that is not timed (on ext4 a file's
# fsync also writes the other files' dirty data, which would charge one
# command for another), and the median and best wall times are shown,
# with each command's ratio to cat. imgbuild syncs its new file before the
# rename (fsync), so cat and cp are also shown followed by `sync FILE`, the
# same durability. Then the rates of imgbuild's fill and byte-sum loops
# alone: 64 passes over the window each, less a run without them.
#   bench/imgbuild-16mb.sh [build-dir] [work-dir]
#     build-dir  default build/default
#     work-dir   where the files go (default $TMPDIR or /tmp); its file
#                system decides what a sync costs (tmpfs: nothing)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/default}" && pwd)
imgbuild=$build/bin/imgbuild
command -v srec_cat >/dev/null || { echo "srec_cat missing (apt-get install srecord)"; exit 2; }
[ -x "$imgbuild" ] || { echo "no $imgbuild: build first"; exit 2; }
work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/imgbuild-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
head -c 16777216 /dev/urandom > data.bin
echo "in $work ($(df -T . | awk 'NR==2 {print $2}')), $(nproc) processors"

cat > job.scr <<'SCR'
BUFFER 0 16384K
INPUT BIN "data.bin"
MOV 0 4096K BYTE 0x5A
MOV 0x400000 4096K WORD 0xBEEF
MOV 0x800000 4096K DWORD 0x12345678
MOV 0xFFFFFF BYTE 0
SUB 0xFFFFFF BYTESUM 0 16384K
OUTPUT "out-imgbuild.bin"
SCR
srec="srec_cat '(' data.bin -binary -exclude 0 0xC00000 -exclude 0xFFFFFF 0x1000000 \
    -generate 0 0x400000 -constant 0x5A \
    -generate 0x400000 0x800000 -repeat-data 0xEF 0xBE \
    -generate 0x800000 0xC00000 -repeat-data 0x78 0x56 0x34 0x12 ')' \
    -checksum-negative-little-endian 0xFFFFFF 1 1 -o out-srec.bin -binary"

# name<TAB>command; every output exists before the first timed round.
cat > jobs.tsv <<JOBS
cat	cat data.bin > out-cat.bin
cp	cp data.bin out-cp.bin
imgbuild	'$imgbuild' < job.scr
cat + sync	cat data.bin > out-cats.bin && sync out-cats.bin
cp + sync	cp data.bin out-cps.bin && sync out-cps.bin
srec_cat	$srec
JOBS
python3 - jobs.tsv <<'PY'
import os, statistics, subprocess, sys, time
jobs = [line.rstrip("\n").split("\t", 1) for line in open(sys.argv[1])]
for _, cmd in jobs:  # warm the cache and create every output
    subprocess.run(["sh", "-c", cmd], check=True)
times = {name: [] for name, _ in jobs}
rounds = 15
for _ in range(rounds):
    for name, cmd in jobs:
        if name == "srec_cat" and len(times[name]) >= 3:
            continue  # slow and steady: three rounds are enough
        os.sync()  # untimed: no command pays for another's dirty pages
        t0 = time.perf_counter()
        subprocess.run(["sh", "-c", cmd], check=True)
        times[name].append(time.perf_counter() - t0)
cat = statistics.median(times["cat"])
print(f"16 MB job, {rounds} rounds (srec_cat 3), wall seconds:")
print(f"  {'':12} {'median':>8} {'best':>8} {'median/cat':>11}")
for name, _ in jobs:
    m = statistics.median(times[name])
    print(f"  {name:12} {m:8.4f} {min(times[name]):8.4f} {m / cat:10.2f}x")
img = statistics.median(times["imgbuild"])
print(f"  srec_cat / imgbuild: {statistics.median(times['srec_cat']) / img:.1f}x")
PY
cmp out-imgbuild.bin out-srec.bin
echo "imgbuild and srec_cat outputs equal"
echo "imgbuild's system calls for the job (strace -c -f):"
if command -v strace >/dev/null; then
    strace -f -c -o strace.txt "$imgbuild" < job.scr
    awk '$NF ~ /^(read|write|fsync|rename|openat)$/ {printf "  %-8s %6s calls %9s s\n", $NF, $4, $2}' strace.txt
fi

# The loops: 64 passes of 16 MB each (1 GiB), less the set-up alone.
now() { date +%s.%N; }
best() {
    b=""
    for i in 1 2 3; do
        t0=$(now); sh -c "$1" >/dev/null; t1=$(now)
        b=$(echo "$t0 $t1 $b" | awk '{d=$2-$1; if ($3=="" || d<$3) print d; else print $3}')
    done
    echo "$b"
}
loop_script() { # file statement
    { echo "BUFFER 0 16384K"; echo "MOV 0 16384K BYTE 0"; i=0
      while [ $i -lt 64 ] && [ -n "$2" ]; do echo "$2"; i=$((i+1)); done; } > "$1"
}
loop_script base.scr ""
t_base=$(best "'$imgbuild' < base.scr")
echo "loops over the 16 MB window (1 GiB each):"
for op in "BYTE:MOV 0 16384K BYTE 0xA5" "WORD:MOV 0 16384K WORD 0xBEEF" \
          "DWORD:MOV 0 16384K DWORD 0x12345678" "BYTESUM:MOV 0 BYTESUM 0 16384K"; do
    name=${op%%:*}
    loop_script loop.scr "${op#*:}"
    t=$(best "'$imgbuild' < loop.scr")
    echo "$name $t $t_base" | awk '{printf "  %-8s %6.2f GB/s\n", $1, 1.073741824 / ($2 - $3)}'
done
