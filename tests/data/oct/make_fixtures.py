#!/usr/bin/python3
"""Writes the OCT reader's fixture with struct, following the format's public description:
header (vertex, face, texture, lightmap and light counts), vertices (texture uv, lightmap uv,
x y z), faces (first vertex, count, texture id, lightmap id, plane), textures (id, 64-byte name),
lightmaps (id, 128x128 RGB), lights (position, colour, intensity).
  room.oct  a lit quad with texture 7 and lightmap 3, and a triangle with texture 7 and a
            lightmap id the file does not have"""
import os, struct
from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))
Image.new("RGB", (2, 2), (10, 200, 10)).save(os.path.join(here, "wall.png"))

verts = [(0, 0, 0, 0, 0, 0, 0), (1, 0, 1, 0, 2, 0, 0), (1, 1, 1, 1, 2, 0, 3), (0, 1, 0, 1, 0, 0, 3),
         (0, 0, 0, 0, 5, 5, 5), (1, 0, 0, 0, 6, 5, 5), (0, 1, 0, 0, 5, 5, 6)]
faces = [(0, 4, 7, 3), (4, 3, 7, 99)]
out = struct.pack("<5I", len(verts), len(faces), 1, 1, 1)
for v in verts:
    out += struct.pack("<7f", *v)
for f in faces:
    out += struct.pack("<4I4f", *f, 0, 1, 0, 0)
out += struct.pack("<I64s", 7, b"C:\\levels\\textures\\wall.png")
out += struct.pack("<I", 3) + bytes([128, 64, 32]) * (128 * 128)
out += struct.pack("<6fI", 1, 2, 3, 1, 1, 1, 100)
open(os.path.join(here, "room.oct"), "wb").write(out)
