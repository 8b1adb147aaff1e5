#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when a program's --help and its manual page name other exit codes.

Each code that --help lists under "Exit codes:" (a range such as 0-255 by its
ends) must appear in the page's EXIT STATUS section, and each code that the
section gives as a tagged paragraph (.TP then .B N) must be listed by --help.

Usage: check-exit-codes.py BIN_DIR PROGRAM=PAGE...
"""
import re
import subprocess
import sys


def help_codes(program):
    out = subprocess.run([program, "--help"], capture_output=True, text=True, check=False).stdout
    if "Exit codes:" not in out:
        return None
    listed = out.split("Exit codes:", 1)[1]
    codes = set()
    for token in re.findall(r"(?:^|;)[ \t]*(\d+(?:-\d+)?)\s", listed, re.M):
        codes.update(token.split("-"))
    return codes


def page_codes(page):
    text = open(page, encoding="utf-8").read()
    section = re.search(r"^\.SH EXIT STATUS\n(.*?)(?=^\.SH )", text, re.M | re.S)
    if not section:
        return None, None
    body = section.group(1)
    tagged = set(re.findall(r"^\.TP\n\.B (\d+)\n", body, re.M))
    named = set(re.findall(r"\b\d+\b", body))
    return tagged, named


def main():
    bin_dir, pairs = sys.argv[1], sys.argv[2:]
    status = 0
    for pair in pairs:
        name, page = pair.split("=", 1)
        listed = help_codes(f"{bin_dir}/{name}")
        tagged, named = page_codes(page)
        if listed is None or named is None:
            print(f"{name}: no exit codes in {'--help' if listed is None else page}")
            status = 1
            continue
        if listed - named:
            print(f"{name}: --help lists {sorted(listed - named)}, which {page} does not name")
            status = 1
        if tagged - listed:
            print(f"{name}: {page} gives {sorted(tagged - listed)}, which --help does not list")
            status = 1
    if status == 0:
        print(f"exit codes: --help and the manual pages agree ({len(pairs)} programs)")
    return status


sys.exit(main())
