#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""imgbuild's cost per statement: scripts of 10^3 to 10^6 statements of one
kind each over a 64 KB window, timed side by side with the script of as many
single-byte stores (MOV a BYTE n), in one run. Prints microseconds per
statement (less the run of an empty script) and each kind's ratio to the
byte store at the same count. INPUT opens a file each time: its system
calls, made in a loop of their own (bench/input_floor.cpp, built with the
host's g++), are printed too, and INPUT less them against the byte store.

  bench/imgbuild-statements.py [build-dir] [--counts 1000,10000,...] [--rounds N]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from side_by_side import Job, compare, median  # noqa: E402

# name -> the i-th statement; addresses walk the 64 KB window.
KINDS = {
    "MOV a BYTE": lambda i: f"MOV {i * 7 % 65536} BYTE {i & 0xFF}",
    "MOV a WORD": lambda i: f"MOV {i * 7 % 65535} WORD {i & 0xFFFF}",
    "MOV a DWORD": lambda i: f"MOV {i * 7 % 65533} DWORD {i}",
    "MOV r BYTE": lambda i: f"MOV {i * 7 % 65520} 16 BYTE {i & 0xFF}",
    "MOV r WORD": lambda i: f"MOV {i * 7 % 65520} 16 WORD {i & 0xFFFF}",
    "MOV r DWORD": lambda i: f"MOV {i * 7 % 65520} 16 DWORD {i}",
    "MOV a BYTESUM": lambda i: f"MOV {i * 7 % 65536} BYTESUM {i * 13 % 65520} 16",
    "MOV r BYTESUM": lambda i: f"MOV {i * 7 % 65520} 16 BYTESUM {i * 13 % 65520} 16",
    "SUB a BYTESUM": lambda i: f"SUB {i * 7 % 65536} BYTESUM {i * 13 % 65520} 16",
    "INPUT BIN": lambda i: f'INPUT BIN "tiny.bin" {i * 7 % 65520}',
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build/release")
    ap.add_argument("--counts", default="1000,10000,100000,1000000")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--kinds", default=",".join(KINDS))
    args = ap.parse_args()
    imgbuild = os.path.abspath(os.path.join(args.build, "bin", "imgbuild"))
    counts = [int(c) for c in args.counts.split(",")]
    kinds = args.kinds.split(",")
    work = tempfile.mkdtemp(prefix="imgbuild-statements.", dir="/dev/shm")
    with open(os.path.join(work, "tiny.bin"), "wb") as f:
        f.write(bytes(range(16)))
    empty = os.path.join(work, "empty.scr")
    with open(empty, "w") as f:
        f.write("BUFFER 0 64K\n")
    print(f"imgbuild {imgbuild}, scripts in {work}, {args.rounds} rounds, medians")
    print(f"{'statement':15}" + "".join(f"{c:>16}" for c in counts))
    rows = {k: [] for k in kinds}
    per_statement = {}  # (kind, count) -> microseconds
    for count in counts:
        jobs = [Job("empty", [imgbuild], stdin=empty, cwd=work)]
        for kind in kinds:
            path = os.path.join(work, f"{kind.replace(' ', '_')}.{count}.scr")
            with open(path, "w") as f:
                f.write("BUFFER 0 64K\n")
                f.writelines(KINDS[kind](i) + "\n" for i in range(count))
            jobs.append(Job(kind, [imgbuild], stdin=path, cwd=work))
        rounds = args.rounds if count <= 100000 else max(1, args.rounds // 2)
        compare(jobs, rounds, work)
        base = median(jobs[0])
        byte = next(j for j in jobs if j.name == "MOV a BYTE") if "MOV a BYTE" in kinds else None
        for job in jobs[1:]:
            if job.status != 0:
                print(f"{job.name}: exit {job.status}", file=sys.stderr)
            us = (median(job) - base) / count * 1e6
            per_statement[(job.name, count)] = us
            rel = (median(job) - base) / (median(byte) - base) if byte else float("nan")
            rows[job.name].append(f"{us:7.3f} us {rel:5.2f}x")
        for f in os.listdir(work):
            if f.endswith(f".{count}.scr"):
                os.unlink(os.path.join(work, f))
    for kind in kinds:
        print(f"{kind:15}" + "".join(f"{cell:>16}" for cell in rows[kind]))
    print("(each cell: microseconds per statement, and that against MOV a BYTE at the same count)")
    if "INPUT BIN" in kinds and "MOV a BYTE" in kinds and shutil.which("g++"):
        floor = os.path.join(work, "input_floor")
        here = os.path.dirname(os.path.abspath(__file__))
        subprocess.run(["g++", "-O2", "-o", floor, os.path.join(here, "input_floor.cpp")],
                       check=True)
        calls = subprocess.run([floor, os.path.join(work, "tiny.bin"), "200000"], check=True,
                               capture_output=True, text=True).stdout.split()
        as_imgbuild, fewest = float(calls[0]), float(calls[1])
        print(f"INPUT's system calls alone: {as_imgbuild:.3f} us (the seven it makes), "
              f"{fewest:.3f} us (open, fstat, read, close)")
        cells = []
        for count in counts:
            own = per_statement[("INPUT BIN", count)] - as_imgbuild
            cells.append(f"{own:7.3f} us {own / per_statement[('MOV a BYTE', count)]:5.2f}x")
        print(f"{'INPUT - calls':15}" + "".join(f"{cell:>16}" for cell in cells))
    for f in os.listdir(work):
        os.unlink(os.path.join(work, f))
    os.rmdir(work)


main()
