#!/usr/bin/env python3
"""Writes the B3D test fixtures with struct: a static textured quad, a two-joint animated
mesh with keys and weights, and the 2x2 PNG texture the static mesh names."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(tag, *parts):
    body = b"".join(parts)
    return tag.encode() + struct.pack("<i", len(body)) + body


def text(s):
    return s.encode() + b"\0"


def ints(*v):
    return struct.pack("<%di" % len(v), *v)


def reals(*v):
    return struct.pack("<%df" % len(v), *v)


def node(name, pos, scale=(1, 1, 1), rot=(1, 0, 0, 0), *children):
    return chunk("NODE", text(name), reals(*pos), reals(*scale), reals(*rot), *children)


def png(path, w, h, rgb):
    raw = b"".join(b"\0" + bytes(rgb) * w for _ in range(h))

    def part(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + part(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + part(b"IDAT", zlib.compress(raw)) + part(b"IEND", b""))


def static_mesh():
    # Texture "maps\wall.png" (flags 1, blend 2, scale 2 x 3); brush "red" uses it.
    texs = chunk("TEXS", text("maps\\wall.png"), ints(1, 2), reals(0, 0, 2, 3, 0))
    brus = chunk("BRUS", ints(1), text("red"), reals(1, 0, 0, 1, 0.5), ints(1, 0), ints(0))
    # A unit quad in the XY plane with one set of two texture coordinates, moved by (1,2,3).
    quad = [((0, 0, 0), (0, 0)), ((1, 0, 0), (1, 0)), ((1, 1, 0), (1, 1)), ((0, 1, 0), (0, 1))]
    vrts = chunk("VRTS", ints(0, 1, 2), b"".join(reals(*p, *t) for p, t in quad))
    tris = chunk("TRIS", ints(-1), ints(0, 1, 2, 0, 2, 3))
    mesh = chunk("MESH", ints(0), vrts, tris)
    unknown = chunk("XTRA", ints(7))
    return chunk("BB3D", ints(1), texs, brus, unknown, node("static", (1, 2, 3), (1, 1, 1), (1, 0, 0, 0), mesh))


def animated_mesh():
    # Joint "root" at the origin moves from (0,0,0) at file frame 1 to (10,0,0) at frame 11.
    # Its child "arm" sits at (0,5,0) and turns from 0 to 90 degrees about Z.
    # v0 (1,0,0) follows root, v1 (0,6,0) follows arm, v2 (2,0,0) is weighted 0.5 to each.
    # All normals are (1,0,0) in the file.
    verts = [(1, 0, 0), (0, 6, 0), (2, 0, 0)]
    vrts = chunk("VRTS", ints(1, 0, 0), b"".join(reals(*p, 1, 0, 0) for p in verts))
    tris = chunk("TRIS", ints(-1), ints(0, 1, 2))
    mesh = chunk("MESH", ints(-1), vrts, tris)
    root_bone = chunk("BONE", ints(0), reals(1.0), ints(2), reals(0.5))
    root_keys = chunk("KEYS", ints(1), ints(1), reals(0, 0, 0), ints(11), reals(10, 0, 0))
    half = math.sqrt(0.5)
    arm_keys = chunk("KEYS", ints(4), ints(1), reals(1, 0, 0, 0), ints(11), reals(half, 0, 0, half))
    arm_bone = chunk("BONE", ints(1), reals(1.0), ints(2), reals(0.5))
    arm = node("arm", (0, 5, 0), (1, 1, 1), (1, 0, 0, 0), arm_bone, arm_keys)
    anim = chunk("ANIM", ints(0, 11), reals(30))
    root = node("root", (0, 0, 0), (1, 1, 1), (1, 0, 0, 0), mesh, root_bone, root_keys, anim, arm)
    return chunk("BB3D", ints(1), root)


def main():
    with open(os.path.join(HERE, "static.b3d"), "wb") as f:
        f.write(static_mesh())
    with open(os.path.join(HERE, "animated.b3d"), "wb") as f:
        f.write(animated_mesh())
    png(os.path.join(HERE, "wall.png"), 2, 2, (0, 128, 255))


if __name__ == "__main__":
    main()
