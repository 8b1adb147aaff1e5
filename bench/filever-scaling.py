#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""filever's marker search at 1 to 512 MB, side by side in one run with
`grep -c -a -F '@(#)'` and `rg -c -a -F '@(#)'` (ripgrep, when installed) on
the same file from the page cache. Their counts go to a file, where they
cannot stop early (grep treats an output of /dev/null like -q and stops at
the first match). Four images, each ending in one marker followed by
`@(#)Bios VERSION 4.06.12`:
  random        pseudo-random bytes without '#': an '@' every 256 bytes;
  marker-dense  a marker every 4 KB in random bytes;
  all-@         '@' bytes only: every byte may start a marker;
  zeros         NUL bytes: no '@' at all.
Prints median wall times, filever's against each peer, and peak memory.

  bench/filever-scaling.py [build-dir] [--sizes 1,16,64,512] [--rounds N]
"""
import argparse
import os
import random
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from side_by_side import Job, compare, median, ratio  # noqa: E402

MB = 1 << 20
TAIL = b"@(#)Bios VERSION 4.06.12\0"


def image(path, kind, size):
    rng = random.Random(size)
    body = size - len(TAIL) - 4096
    with open(path, "wb") as f:
        chunk_size = 4 * MB
        while body > 0:
            n = min(body, chunk_size)
            if kind == "zeros":
                chunk = bytes(n)
            elif kind == "all-@":
                chunk = b"@" * n
            else:
                chunk = bytearray(rng.randbytes(n).replace(b"#", b"$"))
                if kind == "marker-dense":
                    for at in range(0, n - 32, 4096):
                        chunk[at:at + 21] = b"@(#)Boot VERSION 1.2\0"
            f.write(chunk)
            body -= n
        f.write(TAIL + bytes(4096))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build/release")
    ap.add_argument("--sizes", default="1,16,64,512")
    ap.add_argument("--kinds", default="random,marker-dense,all-@,zeros")
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("--work", default="/dev/shm")
    args = ap.parse_args()
    bin_dir = os.path.abspath(os.path.join(args.build, "bin"))
    work = tempfile.mkdtemp(prefix="filever-scaling.", dir=args.work)
    env = dict(os.environ, FWKIT_ENVBLK=os.path.join(work, "envblk"))
    envblk = os.path.join(bin_dir, "fwkit-envblk")
    rg = shutil.which("rg")
    print(f"filever {bin_dir}/filever; images in {work}; {args.rounds} rounds; "
          f"peers: grep{', rg' if rg else ' (no rg installed)'}")
    print(f"{'image':13} {'MB':>4} {'filever ms':>10} {'grep ms':>8} {'rg ms':>7} "
          f"{'x grep':>7} {'x rg':>6} {'RSS KB f/g/r':>20}")
    try:
        for kind in args.kinds.split(","):
            for mb in (int(s) for s in args.sizes.split(",")):
                img = os.path.join(work, "image.bin")
                image(img, kind, mb * MB)
                jobs = [Job("filever", [os.path.join(bin_dir, "filever"), "MB:" + img], env=env,
                            setup=lambda: os.system(f"FWKIT_ENVBLK='{env['FWKIT_ENVBLK']}' "
                                                    f"'{envblk}' create 1024 >/dev/null")),
                        Job("grep", ["grep", "-c", "-a", "-F", "@(#)", img])]
                if rg:
                    jobs.append(Job("rg", [rg, "-c", "-a", "-F", "@(#)", img]))
                compare(jobs, args.rounds, work)
                fv, gr = jobs[0], jobs[1]
                r = jobs[2] if rg else None
                rss = "/".join(str(j.rss_kb) for j in jobs)
                print(f"{kind:13} {mb:4} {median(fv) * 1e3:10.1f} {median(gr) * 1e3:8.1f} "
                      f"{(median(r) * 1e3 if r else float('nan')):7.1f} {ratio(fv, gr):7.2f} "
                      f"{(ratio(fv, r) if r else float('nan')):6.2f} {rss:>20}", flush=True)
                os.unlink(img)
    finally:
        shutil.rmtree(work)


main()
