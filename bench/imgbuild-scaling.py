#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""imgbuild's big-window job at 64 KB to 2 GB, side by side in one run with
the commands that move the same bytes: `cat data > out` and
`objcopy -I binary -O binary data out` (binutils), and cat as durable as
imgbuild's OUTPUT (`cat data > new && sync new && mv new out`: the old file
stays until the new one is whole and on the disk). The job: a window of the
size, INPUT of as many random bytes, a byte, a word and a doubleword fill of
a quarter each, the last byte set so that the window sums to zero, OUTPUT
over an existing file. The largest size is 2 GB, the largest window.
Prints the median wall time, the time per byte and the ratios to cat,
objcopy and the durable cat; with --idle S every run follows S seconds of pause (a virtual
machine may have handed idle memory back to its host).

  bench/imgbuild-scaling.py [build-dir] [--work DIR] [--sizes 64K,16M,...]
                            [--rounds N] [--idle SECONDS]
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from side_by_side import Job, compare, human, median, ratio  # noqa: E402


def parse_size(text):
    units = {"K": 1 << 10, "M": 1 << 20, "G": 1 << 30}
    if text[-1].upper() in units:
        return min(int(text[:-1]) * units[text[-1].upper()], 1 << 31)
    return int(text)


def write_random(path, size):
    chunk = os.urandom(1 << 20)
    with open(path, "wb") as f:
        left = size
        while left > 0:
            n = min(left, len(chunk))
            f.write(chunk[:n])
            left -= n
            chunk = chunk[1:] + chunk[:1]  # no two megabytes alike


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build/release")
    ap.add_argument("--work", default="/dev/shm")
    ap.add_argument("--sizes", default="64K,1M,16M,256M,2G")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--idle", type=float, default=0.0)
    args = ap.parse_args()
    imgbuild = os.path.abspath(os.path.join(args.build, "bin", "imgbuild"))
    work = tempfile.mkdtemp(prefix="imgbuild-scaling.", dir=args.work)
    print(f"imgbuild {imgbuild}; files in {work}; {args.rounds} rounds"
          + (f", each run after {args.idle:g} s idle" if args.idle else ""))
    print(f"{'size':>6} {'imgbuild ms':>12} {'cat ms':>9} {'objcopy ms':>11} "
          f"{'durable ms':>11} {'ns/byte':>8} {'x cat':>6} {'x objcopy':>9} {'x durable':>9}")
    try:
        for text in args.sizes.split(","):
            size = parse_size(text)
            data = os.path.join(work, "data.bin")
            write_random(data, size)
            q = size // 4 & ~3
            with open(os.path.join(work, "job.scr"), "w") as f:
                f.write(f"BUFFER 0 {size}\nINPUT BIN \"data.bin\"\n"
                        f"MOV 0 {q} BYTE 0x5A\nMOV {q} {q} WORD 0xBEEF\n"
                        f"MOV {2 * q} {q} DWORD 0x12345678\n"
                        f"MOV {size - 1} BYTE 0\nSUB {size - 1} BYTESUM 0 {size}\n"
                        "OUTPUT \"out-imgbuild.bin\"\n")
            # Each run starts after a sync (untimed): on a disk file system no
            # command then pays for writing back another's output.
            jobs = [
                Job("imgbuild", [imgbuild], stdin=os.path.join(work, "job.scr"), cwd=work,
                    setup=os.sync),
                Job("cat", "cat data.bin > out-cat.bin", cwd=work, setup=os.sync),
                Job("objcopy", ["objcopy", "-I", "binary", "-O", "binary", "data.bin",
                                "out-objcopy.bin"], cwd=work, setup=os.sync),
                Job("durable", "cat data.bin > out-durable.new && sync out-durable.new && "
                    "mv out-durable.new out-durable.bin", cwd=work, setup=os.sync),
            ]
            rounds = args.rounds if size < 1 << 30 else max(3, args.rounds // 2)
            compare(jobs, rounds, work, idle=args.idle)
            img, cat, objcopy, durable = jobs
            if img.status != 0:
                print(f"imgbuild exit {img.status}")
            print(f"{human(size):>6} {median(img) * 1e3:12.1f} {median(cat) * 1e3:9.1f} "
                  f"{median(objcopy) * 1e3:11.1f} {median(durable) * 1e3:11.1f} "
                  f"{median(img) / size * 1e9:8.3f} {ratio(img, cat):6.2f} "
                  f"{ratio(img, objcopy):9.2f} {ratio(img, durable):9.2f}", flush=True)
            for f in os.listdir(work):
                os.unlink(os.path.join(work, f))
    finally:
        shutil.rmtree(work)


main()
