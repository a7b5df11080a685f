#!/usr/bin/env python3
"""Writes the PAK, NPK and WAD fixtures with struct, from the files under src/."""
import struct
from pathlib import Path

here = Path(__file__).parent
src = here / "src"
readme = (src / "readme.txt").read_bytes()
wall = (src / "Textures" / "Wall.txt").read_bytes()
beep = (src / "sounds" / "beep.bin").read_bytes()


def pak():
    """Header, data, then the directory of 56-byte names, offsets and lengths."""
    files = [("readme.txt", readme), ("Textures/Wall.txt", wall), ("sounds/beep.bin", beep)]
    data = b""
    entries = b""
    for name, body in files:
        entries += struct.pack("<56sII", name.encode(), 12 + len(data), len(body))
        data += body
    header = struct.pack("<4sII", b"PACK", 12 + len(data), len(entries))
    (here / "sample.pak").write_bytes(header + data + entries)


def npk_name(text):
    raw = text.encode()
    return struct.pack("<H", len(raw)) + raw


def npk():
    """Table: Textures/ (Wall.txt, sub/ (beep.bin)), readme.txt; then a DATA block."""
    bodies = [wall, beep, readme]
    offsets = []
    at = 0
    for body in bodies:
        offsets.append(at)
        at += len(body)

    def elif_(i, name):
        rest = struct.pack("<II", offsets[i], len(bodies[i])) + npk_name(name)
        return b"ELIF" + struct.pack("<I", len(rest)) + rest

    def rid(name):
        rest = npk_name(name)
        return b"_RID" + struct.pack("<I", len(rest)) + rest

    dned = b"DNED" + struct.pack("<I", 0)
    toc = rid("Textures") + elif_(0, "Wall.txt") + rid("sub") + elif_(1, "beep.bin") + dned + dned
    toc += rid(".") + rid("<noname>") + elif_(2, "readme.txt")
    data = b"".join(bodies)
    data_offset = 12 + len(toc)
    header = b"0KPN" + struct.pack("<II", len(toc), data_offset)
    (here / "sample.npk").write_bytes(header + toc + b"DATA" + struct.pack("<I", len(data)) + data)


def wad(tag, lumps, name):
    """Header, lump data, then the 32-byte lump table."""
    data = b""
    table = b""
    for lump_name, kind, body in lumps:
        table += struct.pack("<IIIBBH16s", 12 + len(data), len(body), len(body), kind, 0, 0,
                             lump_name.encode())
        data += body
    header = struct.pack("<4sII", tag, len(lumps), 12 + len(data))
    (here / name).write_bytes(header + data + table)


pak()
npk()
wad(b"WAD2", [("wall", 68, wall), ("palette", 64, beep), ("Odd", 5, readme),
              ("sixteen_chars_xx", 66, readme)], "sample2.wad")
wad(b"WAD3", [("wall", 67, wall), ("wall", 65, readme)], "sample3.wad")
