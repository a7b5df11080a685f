#!/usr/bin/python3
"""Writes the Ogre reader's fixture with struct, following the public description of the binary
mesh format (serializer 1.8: header chunk with a version line, then chunks of 16-bit id and
32-bit length counting their own 6 header bytes), and its material script; prints assimp's counts.
  crate.mesh      shared geometry (a triangle, positions only) used by submesh "plain", and a
                  quad with its own geometry (positions, normals, uv) in submesh "wallmat"
  crate.material  gives "wallmat" the texture wall.png
  arm.mesh        a strip of two triangles in shared geometry linked to arm.skeleton, its lower
                  edge assigned to bone "root", its upper edge to "tip"
  arm.skeleton    "root" and "tip" (one unit up y, child of root); animation "bend" of 1 s
                  turning tip 90 degrees about z
assimp reads crate.mesh (2 meshes, 7 vertices, 3 faces, 2 materials) but stops on arm.mesh with
"End of file or stream limit was reached" once a skeleton link is present, so arm's counts are
checked by the engine's test against this description only.
Needs python3-pil and assimp-utils."""
import math, os, struct, subprocess
from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))
Image.new("RGB", (2, 2), (120, 80, 40)).save(os.path.join(here, "wall.png"))

def chunk(cid, body):
    return struct.pack("<HI", cid, len(body) + 6) + body

def geometry(vertices, elements, size):
    decl = b"".join(chunk(0x5110, struct.pack("<5H", 0, t, sem, off, 0)) for t, sem, off in elements)
    data = b"".join(struct.pack("<%df" % len(v), *v) for v in vertices)
    return chunk(0x5000, struct.pack("<I", len(vertices)) + chunk(0x5100, decl)
                 + chunk(0x5200, struct.pack("<HH", 0, size) + chunk(0x5210, data)))

shared = geometry([(3, 0, 0), (4, 0, 0), (3, 1, 0)], [(2, 1, 0)], 12)
quad = geometry([(0, 0, 0, 0, 0, 1, 0, 1), (1, 0, 0, 0, 0, 1, 1, 1), (1, 1, 0, 0, 0, 1, 1, 0), (0, 1, 0, 0, 0, 1, 0, 0)],
                [(2, 1, 0), (2, 4, 12), (1, 7, 24)], 32)
sub1 = chunk(0x4000, b"plain\n" + struct.pack("<BIB", 1, 3, 0) + struct.pack("<3H", 0, 1, 2)
             + chunk(0x4010, struct.pack("<H", 4)))
sub2 = chunk(0x4000, b"wallmat\n" + struct.pack("<BIB", 0, 6, 1) + struct.pack("<6I", 0, 1, 2, 0, 2, 3)
             + quad + chunk(0x4010, struct.pack("<H", 4)))
mesh = chunk(0x3000, struct.pack("<B", 0) + shared + sub1 + sub2)
open(os.path.join(here, "crate.mesh"), "wb").write(struct.pack("<H", 0x1000) + b"[MeshSerializer_v1.8]\n" + mesh)
open(os.path.join(here, "crate.material"), "w").write(
    "material wallmat\n{\n\ttechnique\n\t{\n\t\tpass\n\t\t{\n\t\t\ttexture_unit\n\t\t\t{\n\t\t\t\ttexture wall.png\n"
    "\t\t\t}\n\t\t}\n\t}\n}\n\nmaterial plain\n{\n\ttechnique\n\t{\n\t\tpass\n\t\t{\n\t\t}\n\t}\n}\n")

armgeo = geometry([(0, 0, 0), (1, 0, 0), (0, 2, 0), (1, 2, 0)], [(2, 1, 0)], 12)
armsub = chunk(0x4000, b"plain\n" + struct.pack("<BIB", 1, 6, 0) + struct.pack("<6H", 0, 1, 3, 0, 3, 2)
               + chunk(0x4010, struct.pack("<H", 4)))
weights = b"".join(chunk(0x7000, struct.pack("<IHf", v, b, 1.0)) for v, b in [(0, 0), (1, 0), (2, 1), (3, 1)])
bounds = chunk(0x9000, struct.pack("<7f", 0, 0, 0, 1, 2, 0, 2.3))
arm = chunk(0x3000, struct.pack("<B", 1) + armgeo + armsub + chunk(0x6000, b"arm.skeleton\n") + weights + bounds)
open(os.path.join(here, "arm.mesh"), "wb").write(struct.pack("<H", 0x1000) + b"[MeshSerializer_v1.8]\n" + arm)
s45 = math.sqrt(0.5)
def key(t, q):
    return chunk(0x4110, struct.pack("<f4f3f", t, *q, 0, 0, 0))
skel = chunk(0x2000, b"root\n" + struct.pack("<H3f4f", 0, 0, 0, 0, 0, 0, 0, 1))
skel += chunk(0x2000, b"tip\n" + struct.pack("<H3f4f", 1, 0, 1, 0, 0, 0, 0, 1))
skel += chunk(0x3000, struct.pack("<HH", 1, 0))
skel += chunk(0x4000, b"bend\n" + struct.pack("<f", 1.0)
              + chunk(0x4100, struct.pack("<H", 1) + key(0, (0, 0, 0, 1)) + key(1, (0, 0, s45, s45))))
open(os.path.join(here, "arm.skeleton"), "wb").write(struct.pack("<H", 0x1000) + b"[Serializer_v1.10]\n" + skel)

for name in ["crate.mesh", "arm.mesh"]:
    info = subprocess.run(["assimp", "info", os.path.join(here, name)], capture_output=True, text=True)
    keep = [l.strip() for l in (info.stdout + info.stderr).splitlines()
            if l.strip().split(":")[0] in ("Meshes", "Faces", "Vertices", "Materials", "Bones", "Animations",
                                           "Animation Channels", "ERROR")]
    print(name, "| assimp:", ", ".join(keep))
