#!/usr/bin/python3
"""Writes the CSM reader's fixtures with struct, following the public description of Cartography
Shop 4 files (little-endian; strings as a 32-bit length and bytes; colours as R G B A bytes):
version, groups, visibility groups, lightmaps (width, height, RGBA), meshes with surfaces, entities
and the camera.
  triangle.csm     one mesh, one surface: a triangle textured with "C:\\maps\\stone.png"
  materials.csm    two meshes in a group: a quad with stone.png and a triangle with grass.png
  lightmapped.csm  a quad with stone.png and a 2x2 lightmap, a triangle with lightmap number 5
                   (which the file does not have)
assimp's "csm" reader is for motion-capture text of that name and reads none of them."""
import os, struct
from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))
Image.new("RGB", (2, 2), (120, 120, 120)).save(os.path.join(here, "stone.png"))
Image.new("RGB", (2, 2), (20, 160, 20)).save(os.path.join(here, "grass.png"))

def string(text):
    b = text.encode()
    return struct.pack("<i", len(b)) + b
def colour(r, g, b, a=255):
    return bytes([r, g, b, a])

def surface(texture, lightmap, verts, tris, col=(255, 255, 255)):
    """verts: (x, y, z, u, v, lu, lv)"""
    out = struct.pack("<i", 0) + string(texture) + struct.pack("<5f", 0, 0, 1, 1, 0) + colour(*col)
    out += struct.pack("<4i", lightmap, len(verts), len(tris), 1)
    for x, y, z, u, v, lu, lv in verts:
        out += struct.pack("<6f", x, y, z, 0, 1, 0) + colour(255, 255, 255) + struct.pack("<4f", u, v, lu, lv)
    for t in tris:
        out += struct.pack("<3i", *t)
    return out + struct.pack("<2i", 0, 1)  # one edge line

def mesh(surfaces, group=-1):
    out = struct.pack("<2i", 0, group) + string("") + colour(255, 255, 255) + struct.pack("<3f", 0, 0, 0)
    return out + struct.pack("<i", len(surfaces)) + b"".join(surfaces)

def csm(meshes, lightmaps=(), groups=0):
    out = struct.pack("<i", 4)
    out += struct.pack("<i", groups) + b"".join(struct.pack("<2i", 0, -1) + string("name=g") + colour(1, 2, 3) for _ in range(groups))
    out += struct.pack("<i", 1) + string("default") + struct.pack("<i", 0) + colour(9, 9, 9)
    out += struct.pack("<i", len(lightmaps))
    for w, h, pixels in lightmaps:
        out += struct.pack("<2i", w, h) + pixels
    out += struct.pack("<i", len(meshes)) + b"".join(meshes)
    out += struct.pack("<i", 1) + struct.pack("<2i", 0, -1) + string("classname=light") + struct.pack("<3f", 1, 2, 3)
    return out + struct.pack("<5f", 0, 0, -10, 0, 0)  # camera position, pitch, yaw

quad = [(0, 0, 0, 0, 1, 0, 1), (0, 2, 0, 0, 0, 0, 0), (2, 2, 0, 1, 0, 1, 0), (2, 0, 0, 1, 1, 1, 1)]
tri = [(3, 0, 0, 0, 1, 0, 0), (3, 1, 0, 0, 0, 0, 0), (4, 0, 0, 1, 1, 0, 0)]
files = {
    "triangle.csm": csm([mesh([surface("C:\\maps\\stone.png", -1, tri, [(0, 1, 2)])])]),
    "materials.csm": csm([mesh([surface("stone.png", -1, quad, [(0, 1, 2), (0, 2, 3)])], 0),
                          mesh([surface("maps/grass.png", -1, tri, [(0, 1, 2)], (255, 0, 0))], 0)], groups=1),
    "lightmapped.csm": csm([mesh([surface("stone.png", 0, quad, [(0, 1, 2), (0, 2, 3)]),
                                  surface("stone.png", 5, tri, [(0, 1, 2)])])],
                           lightmaps=[(2, 2, colour(255, 0, 0) + colour(0, 255, 0) + colour(0, 0, 255) + colour(10, 20, 30, 40))]),
}
for name, data in files.items():
    open(os.path.join(here, name), "wb").write(data)

