#!/usr/bin/env python3
"""Writes the binary X fixtures with the struct module, and the texture of the text fixture.

cube_bin32.x and cube_bin64.x: the same skinned, animated cube as the hand-written cube.x, in the
binary form with 32-bit and 64-bit floats (names, strings, integer and float lists, braces and a
template with a GUID written as the binary tokens).
blue.png: the texture named by the cube's second material.
"""
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(here))
from fixture_png import png  # noqa: E402

OPEN, CLOSE, SEMI = struct.pack("<H", 10), struct.pack("<H", 11), struct.pack("<H", 20)
IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]


def cube(float_format):
    def name(text):
        return struct.pack("<HI", 1, len(text)) + text.encode()

    def string(text):
        return struct.pack("<HI", 2, len(text)) + text.encode() + SEMI

    def ints(values):
        return struct.pack("<HI", 6, len(values)) + b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)

    def floats(values):
        return struct.pack("<HI", 7, len(values)) + b"".join(struct.pack(float_format, v) for v in values)

    def obj(kind, label, *parts):
        return name(kind) + (name(label) if label else b"") + OPEN + b"".join(parts) + CLOSE

    template = struct.pack("<H", 31) + name("Vector") + OPEN + struct.pack("<H", 5) + bytes(range(16))
    template += b"".join(struct.pack("<H", 42) + name(axis) + SEMI for axis in "xyz") + CLOSE
    red = obj("Material", "Red", floats([1, 0, 0, 1, 5, 1, 1, 1, 0, 0, 0]))
    positions = [-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1]
    faces = [[0, 1, 2, 3], [4, 7, 6, 5], [0, 4, 5, 1], [3, 2, 6, 7], [0, 3, 7, 4], [1, 5, 6, 2]]
    face_ints = [6] + [n for f in faces for n in [4] + f]
    normals = obj("MeshNormals", None, ints([6]),
                  floats([0, 0, -1, 0, 0, 1, 0, -1, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0]),
                  ints([6] + [n for k in range(6) for n in [4, k, k, k, k]]))
    coords = obj("MeshTextureCoords", None, ints([8]), floats([0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0.25, 0.75]))
    blue = obj("Material", None, floats([0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0]),
               obj("TEXTUREFILENAME", None, string("blue.png")))
    materials = obj("MeshMaterialList", None, ints([2, 4, 0, 0, 0, 1]), OPEN + name("Red") + CLOSE, blue)
    header = obj("XSkinMeshHeader", None, ints([2, 2, 2]))
    root_weights = obj("SkinWeights", None, string("Root"), ints([6, 0, 1, 2, 3, 6, 7]),
                        floats([1, 1, 1, 1, 0.5, 0.5] + IDENTITY))
    bone_inverse = IDENTITY[:12] + [0, -2, 0, 1]
    bone_weights = obj("SkinWeights", None, string("Bone"), ints([4, 4, 5, 6, 7]), floats([1, 1, 0.5, 0.5] + bone_inverse))
    mesh = obj("Mesh", "Cube", ints([8]), floats(positions), ints(face_ints), normals, coords, materials, header,
               root_weights, bone_weights)
    bone = obj("Frame", "Bone", obj("FrameTransformMatrix", None, floats(IDENTITY[:12] + [0, 2, 0, 1])))
    root = obj("Frame", "Root", obj("FrameTransformMatrix", None, floats(IDENTITY)), bone, mesh)
    keys = obj("AnimationKey", None, ints([2, 2, 0, 3]), floats([0, 2, 0]), ints([10, 3]), floats([0, 4, 0]))
    keys += obj("AnimationKey", None, ints([0, 2, 0, 4]), floats([1, 0, 0, 0]), ints([10, 4]),
                floats([0.7071068, 0.7071068, 0, 0]))
    walk = obj("AnimationSet", "Walk", obj("Animation", None, OPEN + name("Bone") + CLOSE, keys))
    size = b"0032" if float_format == "<f" else b"0064"
    return b"xof 0303bin " + size + template + red + root + walk


if __name__ == "__main__":
    open(os.path.join(here, "cube_bin32.x"), "wb").write(cube("<f"))
    open(os.path.join(here, "cube_bin64.x"), "wb").write(cube("<d"))
    open(os.path.join(here, "blue.png"), "wb").write(png(2, 2, (0, 0, 255)))
