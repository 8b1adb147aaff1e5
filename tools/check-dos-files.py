#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks what a DOS user gets: the DOS zip and the upgrade floppy.

    check-dos-files.py ZIP FLOPPY EXECUTABLE...

The zip holds exactly the executables (the same bytes as the build's),
UPGRADE.BAT and one manual NAME.TXT for each executable NAME, all under 8.3
names; the manuals and the batch file are plain ASCII text with CR LF line
ends and no overstrikes or escape sequences, at most 80 columns wide; the
floppy carries every file of the zip with the same bytes.
"""
import os
import re
import subprocess
import sys
import tempfile
import zipfile


def text_faults(name, data):
    faults = []
    if not data:
        faults.append(f"{name}: empty")
    if re.search(rb"[^\r\n\x20-\x7e]", data):
        faults.append(f"{name}: a byte other than printable ASCII, CR and LF")
    if re.search(rb"(?<!\r)\n|\r(?!\n)", data):
        faults.append(f"{name}: a line end other than CR LF")
    for number, line in enumerate(data.split(b"\r\n"), 1):
        if len(line) > 80:
            faults.append(f"{name}: line {number} is {len(line)} columns wide")
            break
    return faults


def main():
    zip_path, floppy, executables = sys.argv[1], sys.argv[2], sys.argv[3:]
    faults = []
    with zipfile.ZipFile(zip_path) as z:
        entries = {i.filename: z.read(i) for i in z.infolist()}
    manuals = [os.path.splitext(os.path.basename(e))[0] + ".TXT" for e in executables]
    expected = {os.path.basename(e) for e in executables} | set(manuals) | {"UPGRADE.BAT"}
    if set(entries) != expected:
        faults.append(f"zip holds {sorted(entries)}, not {sorted(expected)}")
    for name in entries:
        if not re.fullmatch(r"[A-Z0-9_]{1,8}\.[A-Z0-9]{1,3}", name):
            faults.append(f"{name}: not an 8.3 name")
    for e in executables:
        with open(e, "rb") as f:
            if entries.get(os.path.basename(e)) != f.read():
                faults.append(f"{os.path.basename(e)}: not the bytes of {e}")
    for name in manuals + ["UPGRADE.BAT"]:
        faults += text_faults(name, entries.get(name, b""))
    for name in manuals:
        program = name[:-4].lower().encode()
        if not re.search(rb"\r\nNAME\r\n.*\b" + program + rb"\b", entries.get(name, b"")):
            faults.append(f"{name}: no NAME section naming {program.decode()}")
    with tempfile.TemporaryDirectory() as tmp:
        for name, data in entries.items():
            out = os.path.join(tmp, name)
            subprocess.run(["mcopy", "-n", "-i", floppy, "::" + name, out], check=False,
                           stderr=subprocess.DEVNULL)
            if not os.path.exists(out):
                faults.append(f"the floppy has no {name}")
                continue
            with open(out, "rb") as f:
                if f.read() != data:
                    faults.append(f"{name} on the floppy differs from the zip's")
    for fault in faults:
        print(fault)
    if not faults:
        print(f"DOS zip and floppy: ok ({len(entries)} files)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
