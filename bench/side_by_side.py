# SPDX-License-Identifier: MIT
"""Times commands side by side, round by round, as whole processes.

Each round runs every command once, in turn, so that a machine whose speed
drifts charges all of them alike; a command's figure is the median of its
rounds, and its ratio to a peer is the median of the ratios round by round.
A command's standard output goes to a regular file, never to /dev/null (grep
stops at the first match when it sees /dev/null). Peak memory comes from GNU time
(/usr/bin/time), when installed.
"""
import os
import statistics
import subprocess
import time


class Job:
    def __init__(self, name, argv, stdin=None, setup=None, env=None, cwd=None):
        self.name = name
        self.argv = argv      # a list, or a string run by /bin/sh
        self.stdin = stdin    # a file name or None
        self.setup = setup    # called before each run, untimed
        self.env = env
        self.cwd = cwd
        self.walls = []
        self.rss_kb = 0
        self.status = None


def run_once(job, out_path):
    if job.setup:
        job.setup()
    argv = ["/bin/sh", "-c", job.argv] if isinstance(job.argv, str) else job.argv
    stdin = open(job.stdin, "rb") if job.stdin else subprocess.DEVNULL
    with open(out_path, "wb") as out:
        t0 = time.perf_counter()
        proc = subprocess.Popen(argv, stdin=stdin, stdout=out, stderr=subprocess.STDOUT,
                                env=job.env, cwd=job.cwd)
        _, status, _ = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - t0
    proc.returncode = os.waitstatus_to_exitcode(status)
    if job.stdin:
        stdin.close()
    job.status = proc.returncode
    return wall


def peak_rss_kb(job, work):
    """Peak resident memory of one more run, measured by GNU time, whose own
    small process is what the command starts from (a process forked from
    this script would count the script's memory as its own)."""
    if not os.path.exists("/usr/bin/time"):
        return 0
    argv = ["/bin/sh", "-c", job.argv] if isinstance(job.argv, str) else job.argv
    report = os.path.join(work, "rss.txt")
    if job.setup:
        job.setup()
    stdin = open(job.stdin, "rb") if job.stdin else subprocess.DEVNULL
    with open(os.path.join(work, "out.txt"), "wb") as out:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + argv, stdin=stdin,
                       stdout=out, stderr=subprocess.STDOUT, env=job.env, cwd=job.cwd)
    if job.stdin:
        stdin.close()
    return int(open(report).read().split()[-1])


def compare(jobs, rounds, work, idle=0.0, warmup=1):
    """Runs every job `warmup` times untimed, then `rounds` timed rounds.
    With idle > 0 each timed run follows a pause of that many seconds."""
    for job in jobs:
        job.walls = []
        job.rss_kb = peak_rss_kb(job, work)
        for _ in range(warmup):
            run_once(job, os.path.join(work, "out.txt"))
    for _ in range(rounds):
        for job in jobs:
            if idle:
                time.sleep(idle)
            job.walls.append(run_once(job, os.path.join(work, "out.txt")))
    return jobs


def median(job):
    return statistics.median(job.walls)


def ratio(a, b):
    """The median of a's wall time over b's, round by round."""
    return statistics.median(x / y for x, y in zip(a.walls, b.walls))


def human(size):
    for unit, shift in (("G", 30), ("M", 20), ("K", 10)):
        if size >= 1 << shift:
            v = size / (1 << shift)
            return f"{v:.0f}{unit}" if abs(v - round(v)) < 0.01 else f"{v:.2f}{unit}"
    return str(size)
