#!/usr/bin/python3
"""Writes the MY3D reader's fixtures with struct, following the format's public description
(little-endian chunks of a 16-bit id and a fixed body; colours as R G B A bytes, names of 256
bytes): file header, scene header with the counts, material list, mesh list, end chunk.
  triangle.my3d     one material with "C:\\max\\maps\\brick.png", one mesh: a triangle with
                    red, green and blue vertex colours and one texture channel
  materials.my3d    two materials (untextured red, brick.png) and two meshes using them: a quad
                    (four shared vertices) and a triangle
  lightmapped.my3d  one material with brick.png and light map lm.png, one mesh: a quad with two
                    texture channels whose corners use different light-map vertices
assimp reads no MY3D file."""
import os, struct
from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))
Image.new("RGB", (2, 2), (160, 60, 40)).save(os.path.join(here, "brick.png"))
Image.new("RGB", (2, 2), (128, 128, 128)).save(os.path.join(here, "lm.png"))

def colour(r, g, b, a=255):
    return bytes([r, g, b, a])

def material(number, textures, diffuse=(255, 255, 255)):
    out = struct.pack("<H256sI", 0x2100, b"mat%d" % number, number)
    out += colour(50, 50, 50) + colour(*diffuse) + colour(0, 0, 0) + colour(255, 255, 255)
    out += struct.pack("<2fI", 10, 0, len(textures))
    for t in textures:
        out += struct.pack("<H", 0x2101) + t.encode() + b"\0"
    return out

def mesh(materialNumber, verts, faces, channels):
    """verts: (x, y, z, colour); channels: [(tverts, tfaces)]"""
    out = struct.pack("<H256s2I", 0x3100, b"mesh", materialNumber, len(channels))
    out += struct.pack("<HI", 0x3200, len(verts))
    for x, y, z, col in verts:
        out += struct.pack("<3f", x, y, z) + colour(*col) + struct.pack("<3f", 0, 0, 1)
    out += struct.pack("<HI", 0x3300, len(faces)) + b"".join(struct.pack("<3I", *f) for f in faces)
    for tverts, tfaces in channels:
        out += struct.pack("<HI", 0x3400, len(tverts)) + b"".join(struct.pack("<2f", *t) for t in tverts)
        out += struct.pack("<HI", 0x3500, len(tfaces)) + b"".join(struct.pack("<3I", *f) for f in tfaces)
    return out

def my3d(materials, meshes):
    out = struct.pack("<2H", 0x4D59, 3) + struct.pack("<H", 0x1000) + colour(0, 0, 0) + colour(20, 20, 20)
    out += struct.pack("<2I", len(materials), len(meshes))
    out += struct.pack("<H", 0x2000) + b"".join(materials)
    out += struct.pack("<H", 0x3000) + b"".join(meshes)
    return out + struct.pack("<H", 0xFFFF)

white = (255, 255, 255)
# File frame: z up. The quad lies in the file's x-y plane at z = 1.
quad = [(0, 0, 1, white), (2, 0, 1, white), (2, 2, 1, white), (0, 2, 1, white)]
quadFaces = [(0, 2, 1), (0, 3, 2)]
quadUV = [(0, 0), (1, 0), (1, 1), (0, 1)]
tri = [(0, 0, 0, (255, 0, 0)), (1, 0, 0, (0, 255, 0)), (0, 0, 1, (0, 0, 255))]
files = {
    "triangle.my3d": my3d([material(0, ["C:\\max\\maps\\brick.png"])],
                          [mesh(0, tri, [(0, 2, 1)], [([(0, 0), (1, 0), (0, 1)], [(0, 2, 1)])])]),
    "materials.my3d": my3d([material(0, [], (255, 0, 0)), material(1, ["brick.png"])],
                           [mesh(0, quad, quadFaces, [(quadUV, quadFaces)]),
                            mesh(1, tri, [(0, 2, 1)], [([(0, 0), (1, 0), (0, 1)], [(0, 2, 1)])])]),
    "lightmapped.my3d": my3d([material(0, ["brick.png", "lm.png"])],
                             [mesh(0, quad, quadFaces, [(quadUV, quadFaces),
                                   ([(0, 0), (0.5, 0), (0.5, 0.5), (0, 0.5), (1, 1), (0.25, 0.25)], [(0, 2, 1), (4, 3, 5)])])]),
}
for name, data in files.items():
    open(os.path.join(here, name), "wb").write(data)
