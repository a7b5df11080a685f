#!/usr/bin/env python3
"""Writes the MD2 test models with the struct module.

walker.md2: 4 vertices, 2 triangles (0 1 2, 0 2 3), a 64x32 skin with texture coordinates at its
corners, 10 frames named run1..run6, attack1..attack3 and one unnamed frame. Frame i scales by
(1, 2, 4), translates by (i, 0, 10) and stores vertex j as the bytes (10j + i, j, 2i) with normal
index i, so its decoded position in Y-up axes is (10j + 2i, 8i + 10, 2j).

odd_indices.md2: 3 vertices, 1 triangle whose third corner names vertex 7 and whose second corner
names texture coordinate 9 (2 exist), normal index 200, and an absurd skin count and offset.
"""
import struct

HEADER = struct.Struct("<4s16i")


def model(skin, vertices, texcoords, triangles, frames, skins=(0, 0)):
    """vertices: count; texcoords: [(s, t)]; triangles: [((v0, v1, v2), (t0, t1, t2))];
    frames: [(name, scale, translate, [(x, y, z, normal)])]; skins: (count, offset)."""
    frame_size = 40 + 4 * vertices
    tc = b"".join(struct.pack("<hh", s, t) for s, t in texcoords)
    tri = b"".join(struct.pack("<6H", *v, *t) for v, t in triangles)
    fr = b""
    for name, scale, translate, verts in frames:
        fr += struct.pack("<6f16s", *scale, *translate, name.encode())
        fr += b"".join(struct.pack("<4B", *v) for v in verts)
    off_tc = HEADER.size
    off_tri = off_tc + len(tc)
    off_frames = off_tri + len(tri)
    off_end = off_frames + len(fr)
    header = HEADER.pack(b"IDP2", 8, skin[0], skin[1], frame_size, skins[0], vertices, len(texcoords),
                         len(triangles), 0, len(frames), skins[1], off_tc, off_tri, off_frames, off_end, off_end)
    return header + tc + tri + fr


def walker():
    names = ["run%d" % (i + 1) for i in range(6)] + ["attack%d" % (i + 1) for i in range(3)] + [""]
    frames = []
    for i, name in enumerate(names):
        verts = [(10 * j + i, j, 2 * i, i) for j in range(4)]
        frames.append((name, (1.0, 2.0, 4.0), (float(i), 0.0, 10.0), verts))
    return model((64, 32), 4, [(0, 0), (63, 0), (63, 31), (0, 31)],
                 [((0, 1, 2), (0, 1, 2)), ((0, 2, 3), (0, 2, 3))], frames)


def odd_indices():
    verts = [(1, 2, 3, 200), (4, 5, 6, 1), (7, 8, 9, 2)]
    return model((16, 16), 3, [(1, 1), (2, 2)], [((0, 1, 7), (0, 9, 1))],
                 [("stand", (1.0, 1.0, 1.0), (0.5, 0.25, 0.125), verts)], skins=(0x7FFFFFFF, 0x7FFFFFF0))


if __name__ == "__main__":
    for name, data in (("walker.md2", walker()), ("odd_indices.md2", odd_indices())):
        with open(name, "wb") as f:
            f.write(data)
