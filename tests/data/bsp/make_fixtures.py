#!/usr/bin/env python3
"""Writes the Quake 3 level fixtures with the struct and zipfile modules.

level.bsp (IBSP version 46, Z up) holds one face of each kind, in model 0 unless said:
  face 0, polygon: the quad (0,0,0) (10,0,0) (10,10,0) (0,10,0), triangles (0 1 2) (0 2 3),
          texture 0, light map 0; vertex colour (10, 20, 100, 255);
  face 1, patch of 3 x 3 control points (c * 10, r * 10, z) with z = 8 in the middle and 0
          elsewhere, texture 0, light map 0, colour (50, 50, 50, 255);
  face 2, triangle mesh: (0,0,20) (10,0,20) (0,10,20), texture 1 (not in any archive), no light map;
  face 3, billboard: one vertex, texture 0;
  face 4, polygon: a quad at z = 30 in fog volume (effect) 0, texture 0, no light map;
  face 5, polygon of model 1 (a door): a quad at z = 40, texture 0, light map 0.
Textures: "textures/base/wall" and "textures/base/missing"; one effect "textures/fog/thick";
one 128 x 128 light map filled with (255, 128, 0); two entities (worldspawn and a door whose model
is "*1").

level.pk3: a ZIP archive holding maps/level.bsp, textures/base/wall.png (2 x 2) and
scripts/base.shader, which makes "textures/base/missing" a shader whose stages are the light map
and then textures/base/wall.tga, and scripts/sky.shader with the one shader "textures/skies/blue"
(read only when every script is loaded and the sky's too).
"""
import os
import sys
import struct
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(here))
from fixture_png import png  # noqa: E402

SKY = b"textures/skies/blue\n{\n\tsurfaceparm sky\n}\n"

SHADERS = b"""// the base textures
textures/base/missing
{
\tsurfaceparm nomarks
\t{
\t\tmap $lightmap
\t}
\t{
\t\tmap textures/base/wall.tga
\t\tblendFunc GL_DST_COLOR GL_ZERO
\t}
}
"""

ENTITIES = b'{\n"classname" "worldspawn"\n}\n{\n"classname" "func_door"\n"model" "*1"\n}\n\0'


def vertex(pos, colour, normal=(0, 0, 1)):
    x, y, z = pos
    return struct.pack("<3f2f2f3f4B", x, y, z, x / 10, y / 10, 0.5, 0.5, *normal, *colour)


def face(texture, effect, kind, first_vertex, vertex_count, first_mesh, mesh_count, lightmap, size=(0, 0)):
    return struct.pack("<8i2i2i3f3f3f3f2i", texture, effect, kind, first_vertex, vertex_count, first_mesh,
                       mesh_count, lightmap, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, *size)


def quad(z, colour=(255, 255, 255, 255)):
    return [vertex((0, 0, z), colour), vertex((10, 0, z), colour), vertex((10, 10, z), colour),
            vertex((0, 10, z), colour)]


def level():
    verts = quad(0, (10, 20, 100, 255))
    verts += [vertex((c * 10, r * 10, 8 if (r, c) == (1, 1) else 0), (50, 50, 50, 255))
              for r in range(3) for c in range(3)]
    verts += [vertex((0, 0, 20), (255,) * 4), vertex((10, 0, 20), (255,) * 4), vertex((0, 10, 20), (255,) * 4)]
    verts += [vertex((5, 5, 5), (255,) * 4)]
    verts += quad(30) + quad(40)
    mesh_verts = [0, 1, 2, 0, 2, 3] + [0, 1, 2] + [0, 1, 2, 0, 2, 3] * 2
    faces = [face(0, -1, 1, 0, 4, 0, 6, 0), face(0, -1, 2, 4, 9, 0, 0, 0, (3, 3)),
             face(1, -1, 3, 13, 3, 6, 3, -1), face(0, -1, 4, 16, 1, 0, 0, -1),
             face(0, 0, 1, 17, 4, 9, 6, -1), face(0, -1, 1, 21, 4, 15, 6, 0)]
    textures = b"".join(n.encode().ljust(64, b"\0") + struct.pack("<2i", 0, 1)
                        for n in ("textures/base/wall", "textures/base/missing"))
    models = struct.pack("<6f4i", 0, 0, 0, 20, 20, 30, 0, 5, 0, 0) + struct.pack("<6f4i", 0, 0, 40, 10, 10, 40, 5, 1, 0, 0)
    effects = b"textures/fog/thick".ljust(64, b"\0") + struct.pack("<2i", 0, 0)
    lumps = {0: ENTITIES, 1: textures, 7: models, 10: b"".join(verts),
             11: b"".join(struct.pack("<i", m) for m in mesh_verts), 12: effects,
             13: b"".join(faces), 14: bytes([255, 128, 0]) * (128 * 128)}
    body = b""
    directory = []
    offset = 8 + 17 * 8
    for i in range(17):
        data = lumps.get(i, b"")
        directory.append((offset + len(body), len(data)))
        body += data
        body += b"\0" * (-len(body) % 4)
    return b"IBSP" + struct.pack("<i", 46) + b"".join(struct.pack("<2i", *d) for d in directory) + body


if __name__ == "__main__":
    data = level()
    open(os.path.join(here, "level.bsp"), "wb").write(data)
    with zipfile.ZipFile(os.path.join(here, "level.pk3"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(zipfile.ZipInfo("maps/level.bsp", (2020, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)
        z.writestr(zipfile.ZipInfo("textures/base/wall.png", (2020, 1, 1, 0, 0, 0)), png(2, 2, (90, 90, 90)),
                   zipfile.ZIP_DEFLATED)
        z.writestr(zipfile.ZipInfo("scripts/base.shader", (2020, 1, 1, 0, 0, 0)), SHADERS, zipfile.ZIP_DEFLATED)
        z.writestr(zipfile.ZipInfo("scripts/sky.shader", (2020, 1, 1, 0, 0, 0)), SKY, zipfile.ZIP_DEFLATED)
