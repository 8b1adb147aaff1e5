#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the README's worked example and compares what it prints with the text
the README shows. Its code blocks alternate: commands, then their output.
The commands run in one bash session from the source tree, with the build's
programs in place of build/default/bin.

Usage: check-readme-example.py SOURCE_DIR BIN_DIR"""
import os
import subprocess
import sys
import tempfile

SECTION = "## A worked example"
MARK = "--- end of block ---"


def blocks(readme):
    """The fenced code blocks of the worked example section, in order."""
    lines = readme[readme.index(SECTION):].splitlines()[1:]
    found, current = [], None
    for line in lines:
        if current is None and line.startswith("## "):
            break
        if line.startswith("```"):
            if current is None:
                current = []
            else:
                found.append("\n".join(current) + "\n")
                current = None
        elif current is not None:
            current.append(line)
    return found


def main():
    source, bin_dir = sys.argv[1], sys.argv[2]
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        found = blocks(f.read())
    if len(found) < 2 or len(found) % 2:
        print(f"README: expected command and output blocks in pairs, found {len(found)}")
        return 1
    commands, expected = found[0::2], found[1::2]
    script = "".join(c.replace("$PWD/build/default/bin", bin_dir) + f"echo '{MARK}'\n"
                     for c in commands)
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, TMPDIR=tmp, LC_ALL="C.UTF-8")
        env.pop("FWKIT_MACHINE", None)
        env.pop("FWKIT_ENVBLK", None)
        run = subprocess.run(["bash", "-c", script], cwd=source, env=env,
                             capture_output=True, text=True, timeout=60)
    got = run.stdout.split(MARK + "\n")[:-1]
    status = 0
    for i, want in enumerate(expected):
        have = got[i] if i < len(got) else "(no output)\n"
        if have != want:
            print(f"README worked example, block {i + 1}:\n{commands[i]}"
                  f"--- the README shows:\n{want}--- it prints:\n{have}")
            status = 1
    if run.stderr:
        print("standard error:\n" + run.stderr)
        status = 1
    if status == 0:
        print(f"README worked example: {len(expected)} blocks as shown")
    return status


if __name__ == "__main__":
    sys.exit(main())
