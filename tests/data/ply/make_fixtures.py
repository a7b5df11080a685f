#!/usr/bin/env python3
"""Writes the PLY fixtures of the PLY reader tests as plain text and with Python's struct module.

Run from this folder: python3 make_fixtures.py

Every file holds the same six vertices in the file's axes, x in [0, 3], y in [0, 2], z in [0, 5],
and the faces: a pentagon (0 1 2 3 4) and a triangle (0 4 5), four triangles in all.
"""
import struct

POSITIONS = [(0, 0, 0), (2, 0, 1), (3, 1, 2), (1.5, 2, 3), (0, 1, 4), (1, 1, 5)]
FACES = [(0, 1, 2, 3, 4), (0, 4, 5)]
NORMAL = (0, 0.6, 0.8)


def write_text(name, text, newline="\n"):
    with open(name, "w", newline=newline) as f:
        f.write(text)


def fmt(v):
    return "%g" % v


# Positions only: normals are left to the reader; a comment and an item it does not know.
text = """ply
format ascii 1.0
comment positions and faces only
obj_info made by hand
element vertex 6
property float x
property float y
property float z
element face 2
property list uchar int vertex_indices
end_header
"""
text += "".join(" ".join(map(fmt, p)) + "\n" for p in POSITIONS)
text += "".join("%d %s\n" % (len(f), " ".join(map(str, f))) for f in FACES)
write_text("ascii_positions.ply", text)

# Every vertex property the reader knows plus one it skips, the other name of the index list,
# an element it skips, CR LF line ends and tabs.
text = """ply
format ascii 1.0
comment all vertex properties
element vertex 6
property float x
property float y
property float z
property float confidence
property float nx
property float ny
property float nz
property float u
property float v
property uchar red
property uchar green
property uchar blue
property uchar alpha
element edge 2
property int vertex1
property int vertex2
element face 2
property uchar flags
property list uchar uint vertex_index
end_header
"""
for i, p in enumerate(POSITIONS):
    values = list(map(fmt, p)) + ["0.5"] + list(map(fmt, NORMAL)) + [fmt(i / 10), fmt(1 - i / 10)]
    text += "\t".join(values) + " 200 100 50 255\n"
text += "0 1\n1 2\n"
text += "".join("7 %d %s\n" % (len(f), " ".join(map(str, f))) for f in FACES)
write_text("ascii_full.ply", text, newline="\r\n")


# Binary twins: double positions, float normals and texture coordinates, a float red of 0.5,
# uchar green 200 (above the signed byte range), a fixed-size element and a list element to skip
# between the vertices and the faces, and a second list in the faces.
def binary(order, form):
    header = """ply
format %s 1.0
element vertex 6
property double x
property double y
property double z
property float nx
property float ny
property float nz
property float u
property float v
property float red
property uchar green
property uchar blue
property uchar alpha
element material 2
property uchar ambient_red
property short shininess
element edge 1
property list uint short vertices
element face 2
property list uchar int vertex_indices
property list uchar float texcoord
end_header
""" % form
    data = header.encode("ascii")
    for i, p in enumerate(POSITIONS):
        data += struct.pack(order + "3d", *p)
        data += struct.pack(order + "3f", *NORMAL)
        data += struct.pack(order + "2f", i / 10, 1 - i / 10)
        data += struct.pack(order + "f3B", 0.5, 200, 10, 255)
    data += struct.pack(order + "Bh", 7, -300) * 2
    data += struct.pack(order + "I3h", 3, 0, 1, 2)
    for f in FACES:
        data += struct.pack(order + "B%di" % len(f), len(f), *f)
        data += struct.pack(order + "B2f", 2, 0.25, 0.75)
    return data


with open("binary_le.ply", "wb") as f:
    f.write(binary("<", "binary_little_endian"))
with open("binary_be.ply", "wb") as f:
    f.write(binary(">", "binary_big_endian"))
