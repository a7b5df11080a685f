#!/usr/bin/env python3
"""Writes the 3DS reader's fixtures with struct: materials with maps, objects with and without
material groups, and hostile chunk layouts. Run from this folder."""
import struct
import zlib


def chunk(cid, *parts, length=None):
    body = b"".join(parts)
    return struct.pack("<HI", cid, len(body) + 6 if length is None else length) + body


def name(text):
    return text.encode() + b"\0"


def rgb_bytes(r, g, b):
    return chunk(0x0011, bytes([r, g, b]))


def rgb_float(r, g, b):
    return chunk(0x0010, struct.pack("<3f", r, g, b))


def pct_int(v):
    return chunk(0x0030, struct.pack("<H", v))


def pct_float(v):
    return chunk(0x0031, struct.pack("<f", v))


def vertices(points):
    return chunk(0x4110, struct.pack("<H", len(points)), *(struct.pack("<3f", *p) for p in points))


def tcoords(uvs):
    return chunk(0x4140, struct.pack("<H", len(uvs)), *(struct.pack("<2f", *t) for t in uvs))


def faces(tris, *subs):
    return chunk(0x4120, struct.pack("<H", len(tris)), *(struct.pack("<4H", *t, 0) for t in tris), *subs)


def group(material, face_list):
    return chunk(0x4130, name(material), struct.pack("<H", len(face_list)), *(struct.pack("<H", f) for f in face_list))


def obj(title, *subs):
    return chunk(0x4000, name(title), chunk(0x4100, *subs))


def main(*subs, version=3):
    return chunk(0x4D4D, chunk(0x0002, struct.pack("<I", version)), chunk(0x3D3D, chunk(0x3D3E, struct.pack("<I", 3)), *subs))


def write(file, data):
    with open(file, "wb") as f:
        f.write(data)




def png(width, height, rgb):
    def part(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + part(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + part(b"IDAT", zlib.compress(rows)) + part(b"IEND", b""))


write("tex.png", png(4, 4, (200, 100, 50)))

# Two materials and one object: "red" (bytes colour, 25 % shininess, 40 % transparency, a texture
# with scale and offset), "blue" (float colour, two-sided, flat shading, a reflection map),
# "bumpy" (a bump map of strength 50 % and a texture that does not exist). Faces 0 and 1 use red,
# face 2 blue, face 3 bumpy; face 4 is in no group.
red = chunk(0xAFFF, chunk(0xA000, name("red")), chunk(0xA020, rgb_bytes(255, 0, 0)),
            chunk(0xA010, rgb_bytes(10, 20, 30)), chunk(0xA040, pct_int(25)), chunk(0xA050, pct_int(40)),
            chunk(0xA200, pct_int(100), chunk(0xA300, name("tex.png")), chunk(0xA354, struct.pack("<f", 2.0)),
                  chunk(0xA35A, struct.pack("<f", 0.5))))
blue = chunk(0xAFFF, chunk(0xA000, name("blue")), chunk(0xA020, rgb_float(0.0, 0.0, 1.0)),
             chunk(0xA030, rgb_float(0.5, 0.5, 0.5)), chunk(0xA081), chunk(0xA100, struct.pack("<H", 1)),
             chunk(0xA040, pct_float(0.5)), chunk(0xA220, chunk(0xA300, name("tex.png"))))
bumpy = chunk(0xAFFF, chunk(0xA000, name("bumpy")), chunk(0xA230, pct_int(50), chunk(0xA300, name("sub/tex.png"))),
              chunk(0xA200, chunk(0xA300, name("missing.png"))))
box = obj("box", vertices([(1, 2, 3), (4, 2, 3), (1, 5, 3), (1, 2, 6)]),
          tcoords([(0.25, 0.25), (1, 0), (0, 1), (0.5, 0.5)]),
          faces([(0, 1, 2), (0, 2, 3), (0, 3, 1), (1, 3, 2), (0, 1, 3)], group("red", [0, 1]),
                group("blue", [2]), group("bumpy", [3])))
write("materials.3ds", main(red, blue, bumpy, box, chunk(0xB000, chunk(0xB00A, b"\0" * 4))))

# An object without groups in a file without materials, and file version 2.
write("nomaterial.3ds", main(obj("tri", vertices([(0, 0, 0), (1, 0, 0), (0, 1, 0)]), faces([(0, 1, 2)])), version=2))

# Hostile layouts, each with the valid box from nomaterial first where it can have one.
tri = obj("tri", vertices([(0, 0, 0), (1, 0, 0), (0, 1, 0)]), faces([(0, 1, 2)]))
# A zero-length chunk after the object: reading stops there.
write("zerolength.3ds", main(tri, struct.pack("<HI", 0x4000, 0), tri))
# The main chunk and an object claim far more bytes than the file holds.
write("pastend.3ds", chunk(0x4D4D, chunk(0x3D3D, tri, chunk(0x4000, name("x"), length=0x7FFFFFF0)), length=0xFFFFFFFF))
# Face and group indices past the tables, vertex and texture-coordinate counts past the chunk.
write("badindex.3ds", main(chunk(0xAFFF, chunk(0xA020, rgb_bytes(1, 2, 3))), obj("bad", vertices([(0, 0, 0), (1, 0, 0), (0, 1, 0)]),
                               chunk(0x4140, struct.pack("<H", 9000), struct.pack("<2f", 0, 0)),
                               faces([(0, 1, 2), (0, 7, 65535)], group("", [0, 1, 400])))))
write("badcounts.3ds", main(obj("bad", chunk(0x4110, struct.pack("<H", 65535), struct.pack("<3f", 0, 0, 0)),
                                chunk(0x4120, struct.pack("<H", 65535), struct.pack("<4H", 0, 0, 0, 0)))))
# Editor chunks nested 2,000 deep around the object.
nested = tri
for _ in range(2000):
    nested = chunk(0x3D3D, nested)
write("deep.3ds", chunk(0x4D4D, nested))
write("notmain.3ds", chunk(0x3D3D, tri))
