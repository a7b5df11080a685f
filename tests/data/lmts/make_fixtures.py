#!/usr/bin/python3
"""Writes the LMTS reader's fixtures with struct, following the format's public description
(little-endian): header ("LMTS", version, header size, texture, subset and triangle counts,
subset and vertex record sizes), then textures (256-byte name, flags; bit 0 for a light map),
subsets (first triangle, count, texture number, light-map number) and triangles (three vertices
of x y z, u v, light-map u v), each table after a 32-bit section id.
  triangle.lmts    one subset: a triangle with "D:\\work\\tiles.png" and no light map
  lightmapped.lmts a quad (two triangles) with tiles.png and light map "lm0.png", and a triangle
                   with light.png as texture and light-map number 9 (past the table)
  wide.lmts        as triangle.lmts with 8-byte larger subset and vertex records and header
assimp reads no LMTS file."""
import os, struct
from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))
Image.new("RGB", (2, 2), (200, 120, 40)).save(os.path.join(here, "tiles.png"))
Image.new("RGB", (2, 2), (250, 250, 200)).save(os.path.join(here, "light.png"))
Image.new("RGB", (2, 2), (90, 90, 90)).save(os.path.join(here, "lm0.png"))

def lmts(textures, subsets, triangles, extra=0):
    out = b"LMTS" + struct.pack("<2I2HI2H", 4, 24 + extra, len(textures), len(subsets), len(triangles),
                                12 + extra, 28 + extra) + bytes(extra)
    out += struct.pack("<I", 0x54455854)  # section id
    for name, flags in textures:
        out += struct.pack("<256sH", name.encode(), flags)
    out += struct.pack("<I", 0x53554253)
    for s in subsets:
        out += struct.pack("<2I2H", *s) + bytes(extra)
    out += struct.pack("<I", 0x54524953)
    for tri in triangles:
        for v in tri:
            out += struct.pack("<7f", *v) + bytes(extra)
    return out

tri = [((0, 0, 0, 0, 0, 0, 0), (0, 1, 0, 0, 2, 0, 1), (1, 0, 0, 2, 0, 1, 0))]
quad = [((0, 0, 5, 0, 0, 0, 0), (0, 2, 5, 0, 1, 0, 1), (2, 2, 5, 1, 1, 1, 1)),
        ((0, 0, 5, 0, 0, 0, 0), (2, 2, 5, 1, 1, 1, 1), (2, 0, 5, 1, 0, 1, 0))]
files = {
    "triangle.lmts": lmts([("D:\\work\\tiles.png", 0)], [(0, 1, 0, 0xFFFF)], tri),
    "lightmapped.lmts": lmts([("tiles.png", 0), ("lm0.png", 1), ("light.png", 0)],
                             [(0, 2, 0, 1), (2, 1, 2, 9)], quad + tri),
    "wide.lmts": lmts([("D:\\work\\tiles.png", 0)], [(0, 1, 0, 0xFFFF)], tri, extra=8),
}
for name, data in files.items():
    open(os.path.join(here, name), "wb").write(data)

# A seed of the fuzz corpus: 2000 subsets each naming all 100 triangles (the reader builds them once).
many = [((i, 0, 0, 0, 0, 0, 0), (i, 1, 0, 0, 0, 0, 0), (i + 1, 0, 0, 0, 0, 0, 0)) for i in range(100)]
open(os.path.join(here, "..", "..", "..", "fuzz", "corpus", "lmts", "overlapping_subsets.lmts"), "wb").write(
    lmts([("tiles.png", 0)], [(0, 100, 0, 0xFFFF)] * 2000, many))
