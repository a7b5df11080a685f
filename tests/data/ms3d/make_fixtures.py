#!/usr/bin/env python3
"""Writes the MS3D reader's fixtures with struct: a rigged version-4 model with two joints, key
frames and weight extras, and a plain version-3 model without materials or joints. Run from
this folder."""
import math
import struct
import zlib


def fixed(text, size):
    return text.encode().ljust(size, b"\0")


def vertex(pos, bone):
    return struct.pack("<B3fBB", 0, *pos, bone, 1)


def triangle(corners, normals, s, t, group):
    flat = [c for n in normals for c in n]
    return struct.pack("<H3H9f3f3fBB", 0, *corners, *flat, *s, *t, 1, group)


def group(title, tris, material):
    return struct.pack("<B", 0) + fixed(title, 32) + struct.pack("<H", len(tris)) + struct.pack(
        "<%dH" % len(tris), *tris) + struct.pack("<B", material)


def material(title, diffuse, texture, alpha=""):
    return (fixed(title, 32) + struct.pack("<4f", 0.2, 0.2, 0.2, 1) + struct.pack("<4f", *diffuse)
            + struct.pack("<4f", 1, 1, 1, 1) + struct.pack("<4f", 0, 0, 0, 1) + struct.pack("<ff", 32, 0)
            + b"\0" + fixed(texture, 128) + fixed(alpha, 128))


def joint(title, parent, rot, pos, rot_keys, pos_keys):
    out = struct.pack("<B", 0) + fixed(title, 32) + fixed(parent, 32) + struct.pack("<3f3fHH", *rot, *pos,
                                                                                     len(rot_keys), len(pos_keys))
    for time, value in rot_keys + pos_keys:
        out += struct.pack("<f3f", time, *value)
    return out


def counted(items):
    return struct.pack("<H", len(items)) + b"".join(items)


def png(width, height, rgb):
    def part(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + part(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + part(b"IDAT", zlib.compress(rows)) + part(b"IEND", b""))


def write(file, data):
    with open(file, "wb") as f:
        f.write(data)


up = (0, 0, 1)
side = (1, 0, 0)
# Vertices: 0 (1,0,0) on root, 1 (0,6,0) on arm, 2 (2,0,-1) split by the extras, 3 (0,0,0).
verts = [vertex((1, 0, 0), 0), vertex((0, 6, 0), 1), vertex((2, 0, -1), 0), vertex((0, 0, 0), 0)]
# Triangles 0 and 1 share vertices 0 and 1 with equal normals and coordinates; triangle 1 gives
# vertex 3 a normal that triangle 2 does not share.
tris = [triangle((0, 1, 2), (up, up, up), (0, 0, 1), (0, 1, 0), 0),
        triangle((0, 1, 3), (up, up, up), (0, 0, 0.5), (0, 1, 0.5), 0),
        triangle((3, 2, 1), (side, up, up), (0.5, 1, 0), (0.5, 0, 1), 0)]
groups = [group("body", [0, 1, 2], 0)]
mats = [material("skin", (1, 0.5, 0, 1), "  textures\\tex.png \r\n", "missing.png")]
fps = 10.0
joints = [joint("root", "", (0, 0, 0), (0, 0, 0), [], [(0.1, (0, 0, 0)), (1.1, (10, 0, 0))]),
          joint("arm", "root", (0, 0, 0), (0, 5, 0), [(0.1, (0, 0, 0)), (1.1, (0, 0, math.pi / 2))], [])]


def model(version, extras_sub=None, materials=mats, with_joints=True):
    body = b"MS3D000000" + struct.pack("<i", version) + counted(verts) + counted(tris) + counted(groups)
    body += counted(materials) + struct.pack("<ffi", fps, 0, 10)
    body += counted(joints if with_joints else [])
    if extras_sub is not None:
        body += struct.pack("<i", 1)  # comment sub-version
        body += struct.pack("<i", 1) + struct.pack("<ii", 0, 5) + b"hello"  # group comments
        body += struct.pack("<i", 0) * 2  # material and joint comments
        body += struct.pack("<i", 1) + struct.pack("<i", 3) + b"abc"  # model comment
        body += struct.pack("<i", extras_sub)
        pad = b"" if extras_sub == 1 else b"\0" * 4
        # Vertex 2: its own bone 0 with 50, bone 1 with 50, the remainder (if any) to bone 0.
        records = [(255, 255, 255, 0, 0, 0), (255, 255, 255, 0, 0, 0), (1, 255, 0, 50, 50, 0),
                   (255, 255, 255, 0, 0, 0)]
        body += b"".join(struct.pack("<6B", *r) + pad for r in records)
        body += struct.pack("<i", 1) + b"\0" * 12 * len(joints)
        body += struct.pack("<i", 1) + b"\0" * 4
    return body


write("tex.png", png(2, 2, (10, 20, 30)))
write("rig.ms3d", model(4, extras_sub=2))
write("rig_sub1.ms3d", model(4, extras_sub=1))
write("plain.ms3d", model(3, materials=[], with_joints=False))
write("version2.ms3d", b"MS3D000000" + struct.pack("<i", 2) + model(4)[14:])
