#!/usr/bin/env python3
"""Writes the MD3 test model with the struct module.

box.md3: 2 frames, 1 tag "tag_head", 1 surface "box" with 4 vertices and the triangles (0 1 2),
(0 2 3), shader "models\\box\\skin.tga". Vertex j of frame f is stored as (64(j + 4f), 128j,
64(3 + 8f)) in 1/64 units, Z up, so it is (j + 4f, 3 + 8f, 2j) in engine axes (Y up); its packed
normal is (0, 0): straight up. Texture coordinate j is (j / 4, 1 - j / 4). The tag sits at
(1, 2, 3) with the identity rotation in frame 0 and at (5, 6, 7) turned 90 degrees about the file's
x axis in frame 1.

models/box/skin.png: the surface's texture (a 2 x 2 image), found by trying the usual extensions.
"""
import os
import sys
import struct

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(here))
from fixture_png import png  # noqa: E402


def name(text, size):
    return text.encode().ljust(size, b"\0")


def tag(label, pos, rot):
    return name(label, 64) + struct.pack("<3f9f", *pos, *rot)


def model():
    frames = 2
    verts = 4
    tris = [(0, 1, 2), (0, 2, 3)]
    tags = tag("tag_head", (1, 2, 3), (1, 0, 0, 0, 1, 0, 0, 0, 1))
    tags += tag("tag_head", (5, 6, 7), (1, 0, 0, 0, 0, -1, 0, 1, 0))
    shaders = name("models\\box\\skin.tga", 64) + struct.pack("<i", 0)
    tri = b"".join(struct.pack("<3i", *t) for t in tris)
    st = b"".join(struct.pack("<2f", j / 4, 1 - j / 4) for j in range(verts))
    xyz = b"".join(struct.pack("<3h2B", 64 * (j + 4 * f), 128 * j, 64 * (3 + 8 * f), 0, 0)
                   for f in range(frames) for j in range(verts))
    off_shaders = 108
    off_tri = off_shaders + len(shaders)
    off_st = off_tri + len(tri)
    off_xyz = off_st + len(st)
    off_end = off_xyz + len(xyz)
    surface = b"IDP3" + name("box", 64) + struct.pack("<10i", 0, frames, 1, verts, len(tris), off_tri,
                                                       off_shaders, off_st, off_xyz, off_end)
    surface += shaders + tri + st + xyz
    off_tags = 108
    off_surfaces = off_tags + len(tags)
    size = off_surfaces + len(surface)
    header = b"IDP3" + struct.pack("<i", 15) + name("box.md3", 68)
    header += struct.pack("<8i", frames, 1, 1, 0, 0, off_tags, off_surfaces, size)
    return header + tags + surface


if __name__ == "__main__":
    open(os.path.join(here, "box.md3"), "wb").write(model())
    os.makedirs(os.path.join(here, "models", "box"), exist_ok=True)
    open(os.path.join(here, "models", "box", "skin.png"), "wb").write(png(2, 2, (200, 100, 50)))
