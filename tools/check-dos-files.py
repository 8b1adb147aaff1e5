#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks what a DOS user gets: the DOS zip and the upgrade floppy.

    check-dos-files.py ZIP FLOPPY EXECUTABLE...

The zip holds exactly the executables (the same bytes as the build's),
UPGRADE.BAT, README.TXT, LICENSE.TXT and one manual NAME.TXT for each
executable NAME, all under 8.3 names; the texts are plain ASCII with CR LF
line ends and no overstrikes or escape sequences, at most 80 columns wide;
README.TXT names every executable; the floppy carries every file of the zip
with the same bytes, and its boot sector keeps a 1.44 MB FAT12 parameter
block, jumps over it to the code that says "Not a system disk" and ends with
the boot signature.
"""
import os
import re
import struct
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


def boot_sector_faults(floppy):
    with open(floppy, "rb") as f:
        sector = f.read(512)
    faults = []
    # The parameter block of a 1.44 MB floppy: bytes per sector, sectors per
    # cluster, reserved sectors, FATs, root entries, sectors, media byte,
    # sectors per FAT, per track, heads; the extended signature 29h.
    bpb = struct.unpack_from("<HBHBHHBHHH", sector, 11)
    if bpb != (512, 1, 1, 2, 224, 2880, 0xF0, 9, 18, 2) or sector[38] != 0x29:
        faults.append(f"boot sector: not a 1.44 MB FAT12 parameter block: {bpb}")
    if sector[54:62] != b"FAT12   ":
        faults.append("boot sector: no FAT12 file system type")
    if sector[0:2] != b"\xeb\x3c":
        faults.append(f"boot sector: begins {sector[0:2].hex()}, not a jump to byte 62")
    if sector[510:512] != b"\x55\xaa":
        faults.append("boot sector: no boot signature 55h AAh")
    if b"Not a system disk" not in sector[62:510]:
        faults.append('boot sector: no "Not a system disk" message')
    return faults


def main():
    zip_path, floppy, executables = sys.argv[1], sys.argv[2], sys.argv[3:]
    faults = []
    with zipfile.ZipFile(zip_path) as z:
        entries = {i.filename: z.read(i) for i in z.infolist()}
    manuals = [os.path.splitext(os.path.basename(e))[0] + ".TXT" for e in executables]
    texts = ["UPGRADE.BAT", "README.TXT", "LICENSE.TXT"]
    expected = {os.path.basename(e) for e in executables} | set(manuals) | set(texts)
    if set(entries) != expected:
        faults.append(f"zip holds {sorted(entries)}, not {sorted(expected)}")
    for name in entries:
        if not re.fullmatch(r"[A-Z0-9_]{1,8}\.[A-Z0-9]{1,3}", name):
            faults.append(f"{name}: not an 8.3 name")
    for e in executables:
        with open(e, "rb") as f:
            if entries.get(os.path.basename(e)) != f.read():
                faults.append(f"{os.path.basename(e)}: not the bytes of {e}")
    for name in manuals + texts:
        faults += text_faults(name, entries.get(name, b""))
    for e in executables:
        if os.path.basename(e).encode() not in entries.get("README.TXT", b""):
            faults.append(f"README.TXT does not name {os.path.basename(e)}")
    if b"Permission is hereby granted" not in entries.get("LICENSE.TXT", b""):
        faults.append("LICENSE.TXT: not the licence")
    faults += boot_sector_faults(floppy)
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
