#!/usr/bin/python3
"""Writes the DeleD DMF reader's fixtures, following the format's public description: text lines
of ';'-separated fields (header, version, materials with their layers, objects with vertices and
faces of five fields per corner: vertex, u, v, light-map u, light-map v), then lights.
  triangle.dmf     one material with texture "textures\\wood.png", one object: a triangle
  materials.dmf    materials 3 (wood.png) and 7 (stone.png), two objects: a quad with
                   material 3 and a triangle with material 7, and a triangle with material 99
                   (which the file does not have)
  lightmapped.dmf  material 0: wood.png with light map lm_0.png; material 1: leaf.png with
                   its alpha channel as transparency; a quad of each
assimp reads no DMF file."""
import os
from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))
Image.new("RGB", (2, 2), (150, 100, 50)).save(os.path.join(here, "textures", "wood.png"))
Image.new("RGB", (2, 2), (100, 100, 100)).save(os.path.join(here, "textures", "stone.png"))
Image.new("RGB", (2, 2), (70, 70, 70)).save(os.path.join(here, "lm_0.png"))
leaf = Image.new("RGBA", (2, 1))
leaf.putdata([(0, 200, 0, 255), (0, 200, 0, 0)])
leaf.save(os.path.join(here, "textures", "leaf.png"))

def material(mid, name, layers):
    return ["%d;%s;Textures;%d" % (mid, name, len(layers))] + [";".join(l) for l in layers]

def obj(name, verts, faces):
    """faces: (material, [(vertex, u, v, lu, lv)])"""
    out = ["%s;%d;%d" % (name, len(verts), len(faces))]
    out += ["%g;%g;%g" % v for v in verts]
    for m, corners in faces:
        out.append(";".join(["%d" % m, "%d" % len(corners)] + ["%d;%g;%g;%g;%g" % c for c in corners]))
    return out

def dmf(materials, objects):
    lines = ["DeleD Map File", "0.91", "%d" % len(materials)]
    for m in materials:
        lines += m
    lines.append("%d" % len(objects))
    for o in objects:
        lines += o
    lines += ["// lights", "1", "light0;0;10;0;255;255;255"]
    return "\r\n".join(lines) + "\r\n"

quadVerts = [(0, 0, 0), (0, 2, 0), (2, 2, 0), (2, 0, 0)]
quad = [(0, 0, 1, 0, 1), (1, 0, 0, 0, 0), (2, 1, 0, 1, 0), (3, 1, 1, 1, 1)]
triVerts = [(5, 0, 0), (5, 1, 0), (6, 0, 0)]
tri = [(0, 0, 1, 0, 0), (1, 0, 0, 0, 0), (2, 1, 1, 0, 0)]
files = {
    "triangle.dmf": dmf([material(0, "wood", [("TEXTURE", "textures\\wood.png")])],
                        [obj("tri", triVerts, [(0, tri)])]),
    "materials.dmf": dmf([material(3, "wood", [("TEXTURE", "textures\\wood.png")]),
                          material(7, "stone", [("TEXTURE", "textures\\stone.png")])],
                         [obj("floor", quadVerts, [(3, quad)]), obj("tri", triVerts, [(7, tri), (99, tri)])]),
    "lightmapped.dmf": dmf([material(0, "wood", [("TEXTURE", "textures\\wood.png"), ("LIGHTMAP", "lm_0.png")]),
                            material(1, "leaf", [("TEXTURE", "textures\\leaf.png", "ALPHA")])],
                           [obj("wall", quadVerts, [(0, quad), (1, quad)])]),
}
for name, text in files.items():
    open(os.path.join(here, name), "w", newline="").write(text)
