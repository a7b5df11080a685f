#!/usr/bin/env python3
"""Writes the made-up seeds of the image writer, OBJ writer and folder harnesses into fuzz/corpus."""
import os, struct

here = os.path.dirname(os.path.abspath(__file__))
def put(harness, name, data):
    folder = os.path.join(here, "corpus", harness)
    os.makedirs(folder, exist_ok=True)
    open(os.path.join(folder, name), "wb").write(data)

# image writer: width, height, format, capacity (two bytes, times 8), then pixels
for fmt in range(4):
    put("imageWriter", "format%d" % fmt, bytes([7, 5, fmt, 0x10, 0]) + bytes(range(256)))
put("imageWriter", "tiny-capacity", bytes([63, 63, 3, 0, 1]) + b"\xff\x00\x80")

# OBJ writer: buffer count, then per buffer a colour, a vertex count, vertices and triangles,
# then the capacity
def vertex(x, y, z):
    return struct.pack(">3f3f2f", x, y, z, 0, 0, 1, x, y) + b"\xff\x80\x40\x20"
mesh = bytes([0]) + b"\xff\xff\x00\x00" + bytes([2]) + vertex(0, 0, 0) + vertex(1, 0, 0) + vertex(0, 1, 0)
mesh += bytes([1, 0, 1, 2]) + b"\x10\x00"
put("objWriter", "triangle", mesh)
nan = bytes([1]) + b"\x01\x02\x03\x04" + bytes([0]) + b"\x7f\xc0\x00\x00" * 8 + b"\x00" * 4 + bytes([1, 0, 0, 0])
put("objWriter", "not-a-number", nan + nan[1:] + b"\x00\x01")

# folder: records of kind (0 folder, 1 file, 2 pipe, 3 link), name, and for files and links
# their content or target
def record(kind, name, extra=None):
    out = bytes([kind, len(name)]) + name
    if kind in (1, 3):
        out += bytes([len(extra)]) + extra
    return out
tree = record(0, b"data") + record(1, b"data/a.txt", b"inside") + record(3, b"root", b"/")
tree += record(3, b"parent", b"..") + record(3, b"sibling", b"data") + record(3, b"loop1", b"loop2")
tree += record(3, b"loop2", b"loop1") + record(3, b"gone", b"missing") + record(2, b"pipe")
tree += record(3, b"data/self", b".") + record(3, b"file", b"data/a.txt") + record(3, b"out", b"../../../etc/passwd")
put("folder", "links", tree)
put("folder", "nested", record(1, b"a/b/c", b"deep") + record(3, b"a/up", b"../..") + record(3, b"x", b"a/b"))
