#!/bin/sh
# imgbuild over a 16 MB window, side by side with srec_cat (Debian package
# srecord) doing the same work on the same data: load a 16 MB file, fill
# three 4 MB ranges with bytes, words and doublewords, put a checksum byte at
# the last address that makes the window sum to zero, write the window. Both
# outputs must be equal. Then the rates of imgbuild's fill and byte-sum loops
# alone: 64 passes over the window each, less a run without them.
#   bench/imgbuild-vs-srec_cat.sh [build-dir]     (default build/default)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
imgbuild=${1:-$root/build/default}/bin/imgbuild
command -v srec_cat >/dev/null || { echo "srec_cat missing (apt-get install srecord)"; exit 2; }
[ -x "$imgbuild" ] || { echo "no $imgbuild: build first"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
head -c 16777216 /dev/urandom > data.bin

now() { date +%s.%N; }
# best of three wall-clock seconds of a command line
best() {
    b=""
    for i in 1 2 3; do
        t0=$(now); sh -c "$1" >/dev/null; t1=$(now)
        b=$(echo "$t0 $t1 $b" | awk '{d=$2-$1; if ($3=="" || d<$3) print d; else print $3}')
    done
    echo "$b"
}

cat > same.scr <<'SCR'
BUFFER 0 16384K
INPUT BIN "data.bin"
MOV 0 4096K BYTE 0x5A
MOV 0x400000 4096K WORD 0xBEEF
MOV 0x800000 4096K DWORD 0x12345678
MOV 0xFFFFFF BYTE 0
SUB 0xFFFFFF BYTESUM 0 16384K
OUTPUT "out-imgbuild.bin"
SCR
t_img=$(best "'$imgbuild' < same.scr")
t_srec=$(best "srec_cat '(' data.bin -binary -exclude 0 0xC00000 -exclude 0xFFFFFF 0x1000000 \
    -generate 0 0x400000 -constant 0x5A \
    -generate 0x400000 0x800000 -repeat-data 0xEF 0xBE \
    -generate 0x800000 0xC00000 -repeat-data 0x78 0x56 0x34 0x12 ')' \
    -checksum-negative-little-endian 0xFFFFFF 1 1 -o out-srec.bin -binary")
cmp out-imgbuild.bin out-srec.bin
echo "same 16 MB job, outputs equal:"
echo "  imgbuild  $t_img s"
echo "  srec_cat  $t_srec s"

# The loops: 64 passes of 16 MB each (1 GiB), less the set-up alone.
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
