#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""ucload over 4 to 65280 update slots, side by side in one run with
`cp nvram.bin copy.bin` (cp of the storage), on tmpfs by default. Every
slot holds another processor's update but slot 0, which holds an older
update for the machine's processor: ucload reads every slot from the
highest down and replaces slot 0, two ports.log lines per service call.
Each run starts from the same nvram.bin and an empty ports.log (untimed).
Also each program with its port log against the same run with the log
refused (a directory in its place, told once): ucload at the largest size
and flashinv over the sample machine; the log's share is their difference.

  bench/ucload-scaling.py [build-dir] [--slots 4,256,4096,65280] [--rounds N]
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from side_by_side import Job, compare, median, ratio  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SLOT = 2048


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build/release")
    ap.add_argument("--slots", default="4,256,4096,65280")
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("--work", default="/dev/shm")
    args = ap.parse_args()
    bin_dir = os.path.abspath(os.path.join(args.build, "bin"))
    work = tempfile.mkdtemp(prefix="ucload-scaling.", dir=args.work)
    sample = open(os.path.join(ROOT, "examples/machine/nvram.bin"), "rb").read()
    other, older = sample[0:SLOT], sample[2 * SLOT:3 * SLOT]  # 683h rev 10h; 652h rev 30h
    update = os.path.join(ROOT, "examples/updates/ZOK.BIN")    # 652h rev 34h
    machine = os.path.join(work, "pc")
    os.mkdir(machine)
    shutil.copy(os.path.join(ROOT, "examples/machine/cpuid"), machine)
    env = dict(os.environ, FWKIT_MACHINE=machine)
    log = os.path.join(machine, "ports.log")

    def reset_log(with_log):
        """An empty log, or a directory in its place (refused, told once)."""
        if os.path.isdir(log):
            os.rmdir(log)
        elif os.path.exists(log):
            os.unlink(log)
        if not with_log:
            os.mkdir(log)

    def fresh(with_log=True):
        def setup():
            shutil.copyfile(os.path.join(work, "nvram.orig"), os.path.join(machine, "nvram.bin"))
            reset_log(with_log)
        return setup

    print(f"ucload {bin_dir}/ucload; machine in {machine}; {args.rounds} rounds")
    print(f"{'slots':>6} {'ucload ms':>10} {'cp ms':>7} {'us/slot':>8} {'x cp':>6}")
    try:
        counts = [int(s) for s in args.slots.split(",")]
        for n in counts:
            with open(os.path.join(work, "nvram.orig"), "wb") as f:
                f.write(older + other * (n - 1))
            ucload = Job("ucload", [os.path.join(bin_dir, "ucload"), "-F:" + update], env=env,
                         setup=fresh(), cwd=work)
            cp = Job("cp", ["cp", os.path.join(work, "nvram.orig"), os.path.join(work, "copy.bin")])
            compare([ucload, cp], args.rounds, work)
            print(f"{n:6} {median(ucload) * 1e3:10.1f} {median(cp) * 1e3:7.1f} "
                  f"{median(ucload) / n * 1e6:8.2f} {ratio(ucload, cp):6.2f}", flush=True)
        print("port log's share of the run (with the log, and with ports.log a directory):")
        ucload = Job("ucload", [os.path.join(bin_dir, "ucload"), "-F:" + update], env=env,
                     setup=fresh(), cwd=work)
        unlogged = Job("no log", ucload.argv, env=env, setup=fresh(False), cwd=work)
        compare([ucload, unlogged], args.rounds, work)
        print(f"  ucload {counts[-1]} slots: {median(ucload) * 1e3:.1f} ms, without the log "
              f"{median(unlogged) * 1e3:.1f} ms, log {1 - 1 / ratio(ucload, unlogged):.0%} of the run")
        shutil.rmtree(machine)
        shutil.copytree(os.path.join(ROOT, "examples/machine"), machine)
        blk = os.path.join(work, "envblk")
        fenv = dict(env, FWKIT_ENVBLK=blk)
        mkblk = os.path.join(bin_dir, "fwkit-envblk")

        def flash_setup(with_log):
            def setup():
                os.system(f"FWKIT_ENVBLK='{blk}' '{mkblk}' create 1024")
                reset_log(with_log)
            return setup
        flash = Job("flashinv", [os.path.join(bin_dir, "flashinv")], env=fenv,
                    setup=flash_setup(True))
        flash_unlogged = Job("no log", flash.argv, env=fenv, setup=flash_setup(False))
        compare([flash, flash_unlogged], args.rounds, work)
        flash_setup(True)()
        os.system(f"cd '{work}' && FWKIT_MACHINE='{machine}' FWKIT_ENVBLK='{blk}' "
                  f"'{flash.argv[0]}' >/dev/null 2>&1")
        lines = sum(1 for _ in open(log))
        print(f"  flashinv ({lines} lines): {median(flash) * 1e3:.2f} ms, without the log "
              f"{median(flash_unlogged) * 1e3:.2f} ms, log "
              f"{1 - 1 / ratio(flash, flash_unlogged):.0%} of the run")
    finally:
        shutil.rmtree(work)


main()
