#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The fault sweep: each writer of the kit runs a realistic job while strace
makes one system call fail (or delivers SIGKILL or SIGINT on it), and every
run is held to what a user who trusts the kit with the only copy of a file
expects of it.

    fault_sweep.py BIN_DIR SOURCE_DIR [--job NAME]... [--kind KIND]... [--all] [--list]

For each job the sweep first runs it cleanly under strace, which lists the
system calls that it makes and gives the new state of its targets, and once
more from there (a second run's state and exit code). Then, for every chosen occurrence of every call (the rule is
in choose_occurrences), it runs the job in a fresh copy of its scene with

  error    the call failing with each errno that fits it (ERRORS below);
  cleanup  a write or sync failing while every unlinkat and ftruncate fails
           too, so that the clean-up after the failure fails as well;
  SIGKILL  the signal delivered as the call is entered;
  SIGINT   the same with Ctrl-C's signal,

and checks:

  - every target holds its old content or its complete new content (a job
    with steps may also leave a listed intermediate state), with its mode;
  - nothing is left beside the targets, except after SIGKILL;
  - a run that did not complete never exits with the job's success code;
  - a failed run names the cause on standard error (the injected errno's
    text);
  - ports.log never ends in the middle of a line, and speaker.wav is a whole
    wave file whose header matches its length (except after SIGKILL: no
    program can finish a file then, and the next run writes it afresh);
  - a following normal run succeeds.

It prints how many points it tried per job and kind and each finding with
the strace command that shows it. Findings of the classes listed in
known_gaps.txt are reported but do not fail the sweep; a listed class that
no longer shows up fails it, so that the list is emptied once the gap is
mended. Exit code 0 all held, 1 findings, 77 the sweep cannot run here
(no strace, or ptrace refused).
"""

import argparse
import concurrent.futures
import errno
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

# The errno values tried on each call: the ones a user's machine can return
# for it (a failing disk, a full one, an interrupted call, no memory, a
# permission or descriptor limit). A call not listed gets EIO.
ERRORS = {
    "openat": ["EIO", "ENOSPC", "EACCES", "EMFILE", "EINTR"],
    "read": ["EIO", "EINTR"],
    "pread64": ["EIO", "EINTR"],
    "write": ["EIO", "ENOSPC", "EINTR"],
    "pwrite64": ["EIO", "ENOSPC", "EINTR"],
    "fsync": ["EIO", "ENOSPC", "EINTR"],
    "fdatasync": ["EIO", "ENOSPC", "EINTR"],
    "close": ["EIO", "EINTR"],
    "renameat": ["EIO", "ENOSPC", "EACCES"],
    "renameat2": ["EIO", "ENOSPC", "EACCES"],
    "linkat": ["EIO", "ENOSPC"],
    "unlinkat": ["EIO", "EACCES"],
    "flock": ["EINTR", "ENOLCK"],
    "ftruncate": ["EIO", "EINTR", "EFBIG"],
    "fchmod": ["EIO", "EPERM"],
    "fchown": ["EIO", "EPERM"],
    "newfstatat": ["EIO", "EACCES"],
    "fstat": ["EIO"],
    "statx": ["EIO", "EACCES"],
    "lseek": ["EIO"],
    "faccessat2": ["EIO", "EACCES"],
    "fcntl": ["EACCES", "EINTR"],
    "dup": ["EMFILE"],
    "ioctl": ["EIO", "ENOTTY"],
    "mmap": ["ENOMEM"],
    "brk": ["ENOMEM"],
    "getrandom": ["EAGAIN", "EINTR"],
    "clock_nanosleep": ["EINTR"],
    "nanosleep": ["EINTR"],
}

# Calls that are not the program's own path: the start and end of a process
# and the C library's set-up, which cannot fail in a way a user meets. They
# still take the signals.
NO_ERRORS = {
    "execve", "exit_group", "exit", "rt_sigreturn", "arch_prctl", "set_tid_address",
    "set_robust_list", "rseq", "prlimit64", "getpid", "getuid", "geteuid", "getgid",
    "getegid", "rt_sigaction", "rt_sigprocmask", "munmap", "mprotect", "madvise", "access",
}
NO_SIGNALS = {"execve", "exit_group", "exit", "rt_sigreturn"}

# The calls whose failure the cleanup kind combines with failed clean-up.
CLEANUP_FIRST = {"write", "pwrite64", "fsync", "fdatasync"}
CLEANUP_CALLS = ["unlinkat", "ftruncate"]

ALL_KINDS = ["error", "cleanup", "SIGKILL", "SIGINT"]

KNOWN_GAPS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "known_gaps.txt")


def block(entries, size):
    """An environment block of size bytes holding entries."""
    data = b"".join(e.encode() + b"\0" for e in entries) + b"\0"
    return data + b"\0" * (size - len(data))


def block_entries(data):
    """The NAME=value entries of a block, up to its closing empty string."""
    out = []
    for part in data.split(b"\0"):
        if not part:
            break
        out.append(part)
    return out


def wave_problem(data):
    """What is wrong with a wave file as the speaker model writes it; ""."""
    if len(data) < 44 or data[0:4] != b"RIFF" or data[8:12] != b"WAVE" or data[36:40] != b"data":
        return "no 44-byte wave header (%d bytes)" % len(data)
    riff = int.from_bytes(data[4:8], "little")
    samples = int.from_bytes(data[40:44], "little")
    if riff != len(data) - 8 or samples != len(data) - 44:
        return "its header states %d sample bytes, it holds %d" % (samples, len(data) - 44)
    return ""


class Job:
    """A writer's realistic job in a scene of files.

    files: relative path -> (bytes, mode) written into the scene; inputs:
    relative path -> source file linked in (never written by the job);
    targets: the files the job replaces; record: the target that is only a
    record of what happened (speaker.wav): a failure to write it is told and
    the job goes on, and it is rewritten rather than replaced.
    steps: other argument lists whose clean result is an allowed state of the
    targets after a failed run (a job that writes back after each step).
    passes_over: inputs that the program passes over, telling why, when they
    cannot be read (filever's image files): the job then completes with
    another whole result."""

    def __init__(self, name, program, args, targets, files=None, inputs=None, cwd=".",
                 stdin=None, env=None, steps=(), record=None, passes_over=()):
        self.name, self.program, self.args = name, program, args
        self.passes_over = list(passes_over)
        self.targets, self.files, self.inputs = targets, files or {}, inputs or {}
        self.cwd, self.stdin, self.env = cwd, stdin, env or {}
        self.steps, self.record = list(steps), record


def jobs(source):
    ex = lambda *p: os.path.join(source, "examples", *p)
    old_block = block(["PATH=C:\\DOS", "COMSPEC=C:\\COMMAND.COM"], 1024)
    kit_block = block(["PATH=C:\\DOS", "MBVN=1.00", "MBRCMD=???"], 1024)
    blk = {"FWKIT_ENVBLK": "$W/envblk"}
    machine = {"FWKIT_MACHINE": "$W/machine"}
    return [
        Job("imgbuild", "imgbuild", [], ["img/upper.bin", "img/optrom.bin"],
            files={"img/upper.bin": (b"the old upper image\n", 0o600),
                   "img/optrom.bin": (b"the old option ROM\n", 0o640)},
            inputs={"img/upper-image.scr": ex("imgbuild", "upper-image.scr"),
                    "disk/video.bin": ex("disk", "video.bin"),
                    "machine/rom.bin": ex("machine", "rom.bin")},
            cwd="img", stdin="img/upper-image.scr"),
        Job("filever", "filever", ["MB:disk/mainbios.bin", "VB:disk/video.bin"], ["envblk"],
            files={"envblk": (old_block, 0o600)},
            inputs={"disk/mainbios.bin": ex("disk", "mainbios.bin"),
                    "disk/video.bin": ex("disk", "video.bin")},
            env=dict(blk, MBVN="1.00", VBVN="1.00"),
            steps=[["MB:disk/mainbios.bin"]], passes_over=["disk/mainbios.bin", "disk/video.bin"]),
        Job("flashinv", "flashinv", [], ["envblk"],
            files={"envblk": (old_block, 0o600)},
            inputs={"machine/" + f: ex("machine", f) for f in ("flash.bin", "rom.bin", "cpuid",
                                                                 "pci.cfg")},
            env=dict(blk, **machine)),
        Job("ucload", "ucload", ["-F:ZOK.BIN"], ["machine/nvram.bin"],
            files={"machine/nvram.bin": (open(ex("machine", "nvram.bin"), "rb").read(), 0o600)},
            inputs={"ZOK.BIN": ex("updates", "ZOK.BIN"), "machine/cpuid": ex("machine", "cpuid")},
            env=machine),
        Job("envblk-create", "fwkit-envblk", ["create", "1024"], ["envblk"], env=blk),
        Job("envblk-set", "fwkit-envblk", ["set", "MBRCMD", "Yes"], ["envblk"],
            files={"envblk": (kit_block, 0o600)}, env=blk),
        Job("envblk-delete", "fwkit-envblk", ["delete", "MBVN"], ["envblk"],
            files={"envblk": (kit_block, 0o600)}, env=blk),
        Job("tonea", "tonea", [], ["machine/speaker.wav"],
            files={"machine/.keep": (b"", 0o644)}, env=machine, record="machine/speaker.wav"),
    ]


class Scene:
    """A fresh directory holding a job's files."""

    def __init__(self, job, root):
        self.dir = tempfile.mkdtemp(prefix="point-", dir=root)
        for rel, (data, mode) in job.files.items():
            path = os.path.join(self.dir, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            os.chmod(path, mode)
        for rel, src in job.inputs.items():
            path = os.path.join(self.dir, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            shutil.copyfile(src, path)

    def path(self, rel):
        return os.path.join(self.dir, rel)

    def read(self, rel):
        """(bytes, mode) of a file, or None where there is none."""
        try:
            st = os.lstat(self.path(rel))
            with open(self.path(rel), "rb") as f:
                return f.read(), stat.S_IMODE(st.st_mode)
        except FileNotFoundError:
            return None

    def names(self, job):
        """The names in the targets' directories, but the port log."""
        out = set()
        for d in sorted({os.path.dirname(t) for t in job.targets}):
            for n in os.listdir(self.path(d) if d else self.dir):
                if n != "ports.log":
                    out.add(os.path.join(d, n))
        return out

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class Outcome:
    def __init__(self, proc, timed_out):
        self.timed_out = timed_out
        self.code = proc.returncode if proc else None
        self.out = proc.stdout if proc else b""
        self.err = proc.stderr if proc else b""


class Sweep:
    def __init__(self, bin_dir, source, root):
        self.bin, self.source, self.root = bin_dir, source, root

    def command(self, job, scene, args=None):
        env = {"PATH": "/usr/bin:/bin", "LC_ALL": "C"}
        for k, v in job.env.items():
            env[k] = v.replace("$W", scene.dir)
        argv = [os.path.join(self.bin, job.program)] + (job.args if args is None else args)
        return argv, env

    def run(self, job, scene, strace=None, args=None, timeout=60):
        argv, env = self.command(job, scene, args)
        if strace is not None:
            argv = ["strace", "-qq"] + strace + ["--"] + argv
        stdin = open(scene.path(job.stdin), "rb") if job.stdin else subprocess.DEVNULL
        try:
            proc = subprocess.run(argv, cwd=scene.path(job.cwd), env=env, stdin=stdin,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  timeout=timeout)
            return Outcome(proc, False)
        except subprocess.TimeoutExpired:
            return Outcome(None, True)
        finally:
            if job.stdin:
                stdin.close()

    def baseline(self, job):
        """The old state, the new one (a clean run) and the new one again,
        with the clean run's trace."""
        scene = Scene(job, self.root)
        base = {"old": {t: scene.read(t) for t in job.targets}, "names": scene.names(job)}
        trace = os.path.join(self.root, "trace-" + job.name)
        first = self.run(job, scene, strace=["-o", trace])
        if first.code != 0:
            raise SystemExit("%s: the clean run under strace failed (%s): %s" %
                             (job.name, first.code, first.err.decode(errors="replace")))
        base["code"] = first.code
        base["new"] = {t: scene.read(t) for t in job.targets}
        base["names"] |= scene.names(job)
        # (ucload refuses to load the same update twice: 255.)
        again = self.run(job, scene)
        base["again"] = {t: scene.read(t) for t in job.targets}
        base["again_code"] = again.code
        scene.remove()
        base["steps"] = []
        for args in job.steps:
            s = Scene(job, self.root)
            self.run(job, s, args=args)
            base["steps"].append({t: s.read(t) for t in job.targets})
            s.remove()
        with open(trace) as f:
            base["trace"] = f.read().splitlines()
        os.unlink(trace)
        return base

    def whole_record(self, job, base, now):
        """A recording of the whole job: a wave file whose header matches it,
        within a tenth of the clean run's length (the tone players time
        their tones by the clock, so no two recordings are alike)."""
        if now is None or wave_problem(now[0]):
            return False
        return abs(len(now[0]) - len(base["new"][job.record][0])) * 10 <= len(
            base["new"][job.record][0])

    def completed(self, job, base, scene):
        """Every target holds its complete new content (modes aside)."""
        for t in job.targets:
            now = scene.read(t)
            if t == job.record:
                if not self.whole_record(job, base, now):
                    return False
            elif (now[0] if now else None) != (base["new"][t][0] if base["new"][t] else None):
                return False
        return True

    def check(self, job, base, scene, kind, error, result):
        """The findings of one run: (gap class or None, text)."""
        found = []
        told = result.err.decode(errors="replace")
        cause = os.strerror(getattr(errno, error)) if error else None
        if error == "ENOMEM" and "memory" in told.lower():
            cause = told  # the DOS build's words: "Insufficient memory for buffer."
        # An input that the program passes over, and says so with the cause:
        # the job completes with what the other inputs give.
        passed_over = cause is not None and result.code == base["code"] and any(
            "%s: " % name in told and cause in told for name in job.passes_over)
        for t in job.targets:
            now, old, new = scene.read(t), base["old"][t], base["new"][t]
            if t == job.record:
                # Nothing finishes a file after SIGKILL; the next run rewrites it.
                if now is not None and wave_problem(now[0]) and kind != "SIGKILL":
                    found.append((None, "%s: %s" % (t, wave_problem(now[0]))))
                continue
            allowed = [old, new] + [step[t] for step in base["steps"]]
            if passed_over and now is not None and len(now[0]) == len(new[0]):
                allowed.append(now)
            if (now[0] if now else None) not in [a[0] if a else None for a in allowed]:
                if old is None and now is not None and now[0] == b"":
                    gap = "empty_after_killed_create" if kind == "SIGKILL" else "empty_after_create"
                    found.append((gap, "%s: an empty file is left" % t))
                else:
                    found.append((None, "%s: neither its old nor its new content (%s bytes)" %
                                  (t, len(now[0]) if now else "no file")))
            elif now not in allowed:
                found.append(("mode", "%s: mode %o, not %s" % (t, now[1], " or ".join(
                    sorted({"%o" % a[1] for a in allowed if a})))))
        code = result.code
        completed = self.completed(job, base, scene) or passed_over
        if result.timed_out:
            found.append((None, "timed out"))
        elif code == base["code"] and not completed:
            # The recording may fail without failing the job, where that is told.
            if job.record is None or os.path.basename(job.record) not in told:
                found.append((None, "exit code %d with an old or partial result" % code))
        elif code is not None and code > 0 and code != base["code"] and cause:
            # The dynamic loader's own message names the step that failed. A
            # write of standard output that failed before the final flush
            # leaves only stdio's error flag, no reason: the line names the
            # output that failed.
            output_told = "standard output: cannot be written" in told
            if cause not in told and not (code == 127 and told) and not output_told:
                found.append((None, "exit code %d without the cause (%s) on standard error: %r"
                              % (code, cause, told[-300:])))
        left = scene.names(job) - base["names"]
        if left and kind != "SIGKILL":
            named = all(os.path.basename(n) in told for n in left)
            if kind == "SIGINT":
                found.append(("left_after_signal", "left behind: %s" % " ".join(sorted(left))))
            elif not named:
                found.append(("left_untold", "left behind untold: %s" % " ".join(sorted(left))))
        log = scene.read(os.path.join("machine", "ports.log"))
        if log and log[0] and not log[0].endswith(b"\n"):
            found.append((None, "ports.log ends in the middle of a line"))
        return found

    def follow_up(self, job, base, scene, completed):
        """A normal run after the point: it must succeed (as a second run
        does, where the point's run completed the job)."""
        result = self.run(job, scene)
        ok = result.code == base["code"] or (completed and result.code == base["again_code"])
        for t in job.targets:
            now = scene.read(t)
            content = now[0] if now else None
            if t == job.record:
                ok = ok and self.whole_record(job, base, now)
            elif t.endswith("envblk"):
                ok = ok and content is not None and block_entries(content) in (
                    block_entries(base["new"][t][0]), block_entries(base["again"][t][0]))
            else:
                ok = ok and content in (base["new"][t][0], base["again"][t][0])
        if ok:
            return []
        return [(None, "the next normal run fails (exit %s): %r" %
                 (result.code, result.err.decode(errors="replace")[-300:]))]

    def point(self, job, base, call, n, kind, error):
        if kind in ("error", "cleanup"):
            spec = ["-e", "inject=%s:error=%s:when=%d" % (call, error, n)]
        else:
            spec = ["-e", "inject=%s:signal=%s:when=%d" % (call, kind, n)]
        calls = [call]
        if kind == "cleanup":
            for c in CLEANUP_CALLS:
                spec += ["-e", "inject=%s:error=EIO" % c]
                calls.append(c)
        strace = ["-o", "/dev/null", "-e", "trace=" + ",".join(calls)] + spec
        scene = Scene(job, self.root)
        try:
            result = self.run(job, scene, strace=strace)
            completed = self.completed(job, base, scene)
            found = self.check(job, base, scene, kind, error, result)
            found += self.follow_up(job, base, scene, completed)
        finally:
            scene.remove()
        # The run as a shell line, $W standing for the scene's directory.
        repro = " ".join(["%s=%s" % kv for kv in sorted(job.env.items())] + ["strace"] + spec +
                         [job.program] + job.args)
        if job.stdin:
            repro += " < " + os.path.basename(job.stdin)
        return [(gap, "%s %s %s: %s   [%s]" % (job.name, kind, error or "", text, repro))
                for gap, text in found]


def occurrences(trace):
    """Each call's lines in order: name -> [line, ...]."""
    calls = {}
    for line in trace:
        m = re.match(r"([a-z_0-9]+)\(", line)
        if m:
            calls.setdefault(m.group(1), []).append(line)
    return calls


def choose_occurrences(count, on_targets):
    """The rule: every occurrence of a call made at most 16 times; of a call
    made more often, the first 8, the last 8 and every one on a target
    (on_targets: see target_calls). The calls repeated so often are the port
    log's appends and the tone players' waits."""
    if count <= 16:
        return list(range(1, count + 1))
    chosen = set(range(1, 9)) | set(range(count - 7, count + 1)) | set(on_targets)
    return sorted(chosen)


def target_calls(trace, names):
    """The calls of the trace on a target: those that name it or its
    directory, or work on a descriptor that an open of one (or of a new file
    beside it, O_EXCL) returned, until it is closed. A set of (call,
    occurrence)."""
    marked, fds, seen = set(), set(), {}
    for line in trace:
        m = re.match(r"([a-z_0-9]+)\((\d+)?", line)
        if not m:
            continue
        call = m.group(1)
        seen[call] = seen.get(call, 0) + 1
        fd = m.group(2)
        if any(n in line for n in names) or (fd is not None and fd in fds):
            marked.add((call, seen[call]))
        r = re.search(r"= (\d+)$", line)
        if call in ("openat", "open") and r and (any(n in line for n in names) or
                                                 "O_EXCL" in line):
            fds.add(r.group(1))
        if call == "close" and fd in fds:
            fds.discard(fd)
    return marked


def points(job, base, kinds):
    calls = occurrences(base["trace"])
    names = ['"%s"' % os.path.basename(t) for t in job.targets]
    names += ['/%s"' % os.path.basename(t) for t in job.targets]
    names += ['/%s"' % d for d in {os.path.dirname(t) for t in job.targets} if d]
    marked = target_calls(base["trace"], names)
    for call in sorted(calls):
        on_targets = [n for c, n in marked if c == call]
        chosen = choose_occurrences(len(calls[call]), on_targets)
        for n in chosen:
            if "error" in kinds and call not in NO_ERRORS:
                for e in ERRORS.get(call, ["EIO"]):
                    yield call, n, "error", e
            if "cleanup" in kinds and call in CLEANUP_FIRST:
                for e in ("ENOSPC", "EIO"):
                    yield call, n, "cleanup", e
            for sig in ("SIGKILL", "SIGINT"):
                if sig in kinds and call not in NO_SIGNALS:
                    yield call, n, sig, None


def known_gaps():
    gaps = set()
    with open(KNOWN_GAPS_FILE) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                gaps.add(line)
    return gaps


def can_trace():
    """Why strace cannot run here, or ""."""
    if shutil.which("strace") is None:
        return "strace is not installed (scripts/setup-deps installs it)"
    r = subprocess.run(["strace", "-qq", "-o", "/dev/null", "-e", "inject=getpid:error=EIO",
                        "/bin/true"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if r.returncode != 0:
        return "strace cannot trace here: " + r.stderr.decode(errors="replace").strip()
    return ""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("bin_dir")
    ap.add_argument("source_dir")
    ap.add_argument("--job", action="append", help="only this job (repeatable)")
    ap.add_argument("--kind", action="append", choices=ALL_KINDS, help="only this kind")
    ap.add_argument("--workers", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--list", action="store_true", help="print the points, run none")
    ap.add_argument("--all", action="store_true", help="print every finding of a known gap too")
    opts = ap.parse_args()
    why = can_trace()
    if why:
        print("SKIP: " + why)
        return 77
    kinds = opts.kind or ALL_KINDS
    gaps = known_gaps()
    root = tempfile.mkdtemp(prefix="fwkit-faults-")
    sweep = Sweep(opts.bin_dir, opts.source_dir, root)
    try:
        chosen = [j for j in jobs(opts.source_dir) if not opts.job or j.name in opts.job]
        work, bases = [], {}
        for job in chosen:
            bases[job.name] = sweep.baseline(job)
            for call, n, kind, error in points(job, bases[job.name], kinds):
                work.append((job, call, n, kind, error))
        if opts.list:
            for job, call, n, kind, error in work:
                print(job.name, kind, call, n, error or "")
            return 0
        tried = {}
        findings = []
        with concurrent.futures.ThreadPoolExecutor(opts.workers) as pool:
            futures = [pool.submit(sweep.point, job, bases[job.name], call, n, kind, error)
                       for job, call, n, kind, error in work]
            for (job, call, n, kind, error), fut in zip(work, futures):
                key = (job.name, kind)
                tried[key] = tried.get(key, 0) + 1
                for gap, text in fut.result():
                    findings.append((job.name, kind, gap, "%s %d: %s" % (call, n, text)))
    finally:
        shutil.rmtree(root, ignore_errors=True)

    # The table of points and findings.
    print("Occurrences tried: every one of a call made at most 16 times; of a call made more "
          "often the first 8, the last 8 and those on a target.")
    columns = kinds + ["total", "findings"]
    print("%-14s" % "job" + "".join("%9s" % c for c in columns))
    total = 0
    for job in chosen:
        row = [tried.get((job.name, k), 0) for k in kinds]
        total += sum(row)
        row += [sum(row), sum(1 for f in findings if f[0] == job.name)]
        print("%-14s" % job.name + "".join("%9d" % n for n in row))
    print("%d points" % total)
    hard = [f for f in findings if f[2] is None or f[2] not in gaps]
    soft = [f for f in findings if f[2] is not None and f[2] in gaps]
    for job, kind, gap, text in hard:
        print("FINDING%s: %s" % (" [" + gap + "]" if gap else "", text))
    by_gap = {}
    for job, kind, gap, text in soft:
        by_gap.setdefault(gap, []).append(text)
    for gap in sorted(by_gap):
        print("known gap %s: %d findings, e.g. %s" % (gap, len(by_gap[gap]), by_gap[gap][0]))
        if opts.all:
            for text in by_gap[gap][1:]:
                print("    " + text)
    # (Only a full sweep can tell that a gap is gone.)
    full_run = not opts.job and not opts.kind
    stale = sorted(g for g in gaps if g not in by_gap) if full_run else []
    for gap in stale:
        print("STALE: known gap %s no longer shows up: remove it from %s" %
              (gap, os.path.basename(KNOWN_GAPS_FILE)))
    return 1 if hard or stale else 0


if __name__ == "__main__":
    sys.exit(main())
