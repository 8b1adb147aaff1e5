#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the sample microcode update files and the sample machine's update
storage (examples/machine/nvram.bin).

Records are in the published P6-family update format: a 48-byte header of
32-bit little-endian fields, then 2000 bytes of update data; the checksum field
makes all 512 words of the 2048-byte record sum to 0. The update data here is
filler: these records are for the host model of the BIOS, not for a processor.

Usage: make-updates.py [examples-dir]   (default: the folder above this one)
"""
import os
import struct
import sys

RECORD = 2048
EMPTY_SLOT = b"\xff" * RECORD

# name, processor signature, update revision, date (BCD mmddyyyy)
UPDATE_FILES = [
    ("ZOK.BIN", 0x00000652, 0x00000034, 0x11101998),  # the sample machine's processor
    ("ZOK0683.BIN", 0x00000683, 0x00000010, 0x09151998),  # another processor
]

# The sample machine's storage, slot 0 first: another processor's update, an
# empty slot, an older update for the machine's processor, an empty slot.
NVRAM_SLOTS = [
    (0x00000683, 0x00000010, 0x09151998),
    None,
    (0x00000652, 0x00000030, 0x06011998),
    None,
]


def record(signature, revision, date):
    seed = signature * 31 + revision
    data = bytearray()
    for _ in range(RECORD - 48):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        data.append(seed >> 16 & 0xFF)
    header = struct.pack("<12I", 1, revision, date, signature, 0, 1, 0x01, 0, 0, 0, 0, 0)
    body = bytearray(header + data)
    total = sum(struct.unpack("<512I", bytes(body))) & 0xFFFFFFFF
    struct.pack_into("<I", body, 16, (-total) & 0xFFFFFFFF)
    return bytes(body)


def main():
    examples = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    updates = os.path.join(examples, "updates")
    machine = os.path.join(examples, "machine")
    os.makedirs(updates, exist_ok=True)
    os.makedirs(machine, exist_ok=True)
    for name, signature, revision, date in UPDATE_FILES:
        with open(os.path.join(updates, name), "wb") as f:
            f.write(record(signature, revision, date))
    with open(os.path.join(machine, "nvram.bin"), "wb") as f:
        for slot in NVRAM_SLOTS:
            f.write(record(*slot) if slot else EMPTY_SLOT)


if __name__ == "__main__":
    main()
