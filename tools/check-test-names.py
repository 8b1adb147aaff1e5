#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when a CTest test name of the build is so long that the lines of a
run would be wider than 160 characters: CTest pads every result line to the
longest name, and adds about 45 characters of counter, dots, status and time.

    check-test-names.py CTEST BUILD_DIR
"""
import re
import subprocess
import sys

LIMIT = 110


def main():
    ctest, build = sys.argv[1], sys.argv[2]
    listing = subprocess.run([ctest, "-N", "--test-dir", build], capture_output=True,
                             text=True, check=True).stdout
    names = re.findall(r"^\s*Test\s+#\d+: (.*)$", listing, re.M)
    long_names = [n for n in names if len(n) > LIMIT]
    for n in long_names:
        print(f"{len(n)} characters (more than {LIMIT}): {n}")
    if not names:
        print("no tests listed")
        return 1
    if not long_names:
        print(f"test names: ok (the longest has {max(map(len, names))} characters)")
    return 1 if long_names else 0


if __name__ == "__main__":
    sys.exit(main())
