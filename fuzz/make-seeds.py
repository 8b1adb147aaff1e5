#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the committed seed corpus of each fuzz target (fuzz/corpus/<target>/)
from the sample machine, the sample disk, the update files and the sample
script. Run from anywhere: fuzz/make-seeds.py"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def example(path):
    with open(os.path.join(ROOT, "examples", path), "rb") as f:
        return f.read()


def write(target, name, data):
    os.makedirs(os.path.join(CORPUS, target), exist_ok=True)
    with open(os.path.join(CORPUS, target, name), "wb") as f:
        f.write(data)


def fdp_tail(*values):
    """Bytes that FuzzedDataProvider reads back from the end of its input as
    these (raw value, byte count) integers, in this order."""
    tail = b""
    for value, count in values:
        tail = value.to_bytes(count, "little") + tail
    return tail


def model_files(settings, files):
    """The part of an imgbuild_script_fuzz input behind the script's Ctrl-Z."""
    out = b"\x1a" + bytes([settings])
    for name, content, flags in files:
        out += bytes([flags, len(name)]) + name + struct.pack("<H", len(content)) + content
    return out


# imgbuild: the sample script over pieces of its input files, and statements of
# every kind.
upper = example("imgbuild/upper-image.scr")
parts = [(b"../disk/video.bin", example("disk/video.bin")[:1024], 0),
         (b"../machine/rom.bin", example("machine/rom.bin")[:1024], 0)]
write("imgbuild_script_fuzz", "upper-image", upper + model_files(0x7F, parts))
write("imgbuild_script_fuzz", "upper-image-verbose-small-disk", upper + model_files(0x80 | 40, parts))
write("imgbuild_script_fuzz", "statements",
      b"; every statement\r\nBUFFER 0x1000 4K\r\nINPUT BIN \"part.bin\"\r\n"
      b"INPUT EXE \"mod.exe\" 0x100:0x80\r\nMOV 0x1000 0x100 DWORD 0xDEADBEEF\r\n"
      b"MOV 0x1100 - 0x11FF WORD 0x55AA\r\nMOV 0x1200 BYTESUM 0x1000 256\r\n"
      b"SUB 0x1FFF BYTESUM 0x1000 - 0x1FFE\r\nOUTPUT \"out.bin\" 0x1000 1K\r\nOUTPUT \"all.bin\"\r\n"
      + model_files(0x7F, [(b"part.bin", b"\x11" * 64, 0),
                           (b"mod.exe", b"MZ\x40\x00\x01\x00\x00\x00\x02\x00" + b"\x00" * 22 + b"\xcc" * 32, 0),
                           (b"out.bin", b"old", 0)]))
write("imgbuild_script_fuzz", "output-over-files",
      b"BUFFER 0 16\nMOV 0 16 BYTE 0x5A\nOUTPUT \"keep.bin\"\nOUTPUT \"ro.bin\" 0 - 7\n"
      + model_files(0x7F, [(b"keep.bin", b"data", 0), (b"ro.bin", b"old", 2)]))
write("imgbuild_script_fuzz", "output-named-like-a-temporary-file",
      b"BUFFER 0 16\nOUTPUT \"IMGBUILD.$$$\"\nOUTPUT \"d/IMGBUILD.$$0\"\nOUTPUT \"IMGBUILD.$$1\"\n"
      + model_files(0x7F, [(b"IMGBUILD.$$1", b"old", 0)]))

# The EXE header: the documented example (3 pages, 256 bytes in the last,
# 2 paragraphs of header), the same with a full last page, relocation items.
def exe(last, pages, relocs, header, body):
    return struct.pack("<2sHHHH", b"MZ", last, pages, relocs, header) + b"\x00" * 22 + body

body = bytes(range(256)) * 6
write("exe_header_fuzz", "documented", struct.pack("<H", 8) + exe(0x100, 3, 0, 2, body[:1248]))
write("exe_header_fuzz", "full-last-page", struct.pack("<H", 0x100) + exe(0, 3, 0, 2, body))
write("exe_header_fuzz", "relocations", struct.pack("<H", 8) + exe(0x100, 3, 1, 2, body[:1248]))

# Markers: the sample disk's images around their markers, read in blocks of
# several sizes.
for i, (image, size) in enumerate([("disk/mainbios.bin", 7), ("disk/video.bin", 0),
                                   ("disk/bootblk.bin", 31), ("disk/rs.bin", 63)]):
    data = example(image)
    at = max(data.find(b"@(#)") - 64, 0)
    write("marker_version_fuzz", os.path.basename(image), bytes([size]) + data[at:at + 768])

# The environment block: the block the worked example leaves, edited.
block = (b"MBPN=712345-006\0MBVN=4.06.02\0VBPN=VB0113-02\0VBVN=2.10.03\0"
         b"BBPN=BB4401A07\0BBVN=1.00.04\0RSPN=RS7712\0MBFF=NLX\0\0")
ops = b"\x00\x05MBVN\x02\x00\x0a4.06.03\x01\x07MBRCMD\x03Yes"
write("env_editor_fuzz", "worked-example", block + ops + fdp_tail((200, 2), (len(block), 2)))
write("env_editor_fuzz", "small-block", b"A=1\0\0" + ops + fdp_tail((31, 2), (5, 2)))
write("env_editor_fuzz", "unclosed", b"A=1\0B=2" + ops + fdp_tail((6, 2), (7, 2)))

# Flash records: the sample flash's identification and version records.
flash = example("machine/flash.bin")
for name, at, signature, offset, length in [("part-number", 0x3C000, b"#Kel-Tom#", 101, 11),
                                            ("bios-version", 0x8000, b"#Vortela BIOS#", 28, 9),
                                            ("record-at-top", 0x3A800, b"#Kel-Tom#", 549, 8)]:
    window = flash[at - 64:at + 1024]
    write("flash_search_fuzz", name, signature + window + fdp_tail(
        (0, 1), (64, 2), (256, 2), (0, 1), (offset, 4), (length, 1), (len(signature) - 1, 1)))

# Updates: the sample update files as update file and as stored slots.
zok = example("updates/ZOK.BIN")
nvram = example("machine/nvram.bin")
write("update_slot_fuzz", "zok", zok[:64] + nvram[:64] + zok[64:128] + fdp_tail((0, 1), (1, 1), (2, 1)))
write("update_slot_fuzz", "wide-signature", zok[:64] * 3 + fdp_tail((0, 1), (200, 1), (0x10652, 4), (2, 1)))

# Machine files: the sample machine's cpuid and update storage.
cpuid = example("machine/cpuid")
write("machine_files_fuzz", "sample-machine", cpuid + b"\\" + nvram[:4096])
write("machine_files_fuzz", "hex-prefix", b" 0x00000683\n\\" + nvram[:2048 + 16])
# The sample cpuid filled with line ends to the size rule (4096 bytes) and one
# byte past it; one slot, and the sample record written into it.
for name, past in [("cpuid-at-size-rule", 0), ("cpuid-past-size-rule", 1)]:
    write("machine_files_fuzz", name, cpuid + b"\\" + nvram[:2048] + nvram[:2048] + fdp_tail(
        (1, 1), (1, 1), (0, 1), (0, 1), (0, 1), (past, 1)))
