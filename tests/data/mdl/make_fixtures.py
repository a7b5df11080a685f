#!/usr/bin/python3
"""Writes the Half-Life MDL reader's fixture with struct, following the public description of
studio models version 10 (244-byte header of counts and offsets; bones, sequences with
run-length coded animation values, sequence groups, paletted textures, skin table, body parts,
models, meshes and triangle commands), then prints assimp's counts of it.
  limb.mdl  bones "root" and "arm" (one unit above root along z); a quad of two triangles as one
            strip, its lower edge held by root, its upper edge by arm; sequence "bend" of 2 frames
            at 10 fps turning arm 90 degrees about z; one 4x4 texture
Needs assimp-utils."""
import math, os, struct, subprocess

here = os.path.dirname(os.path.abspath(__file__))

class Blob:
    def __init__(self, start):
        self.data = b""; self.start = start
    def add(self, b):
        at = self.start + len(self.data); self.data += b
        if len(self.data) % 4: self.data += b"\0" * (4 - len(self.data) % 4)
        return at

def bone(name, parent, value, scale):
    return struct.pack("<32sii6i6f6f", name, parent, 0, *([-1] * 6), *value, *scale)

body = Blob(244)
bones = body.add(bone(b"root", -1, [0, 0, 0, 0, 0, 0], [1, 1, 1, 0.001, 0.001, 0.001])
                 + bone(b"arm", 0, [0, 0, 1, 0, 0, 0], [1, 1, 1, 0.001, 0.001, 0.001]))
seq_at = body.start + len(body.data)
seq_size = 176
body.add(b"\0" * seq_size)  # filled below
groups = body.add(struct.pack("<32s64sii", b"default", b"", 0, 0))
anim = body.start + len(body.data)
# per bone six offsets from its own record; arm's z rotation (channel 5) is animated
arm_values_at = anim + 24
body.add(struct.pack("<6H", 0, 0, 0, 0, 0, 0) + struct.pack("<6H", 0, 0, 0, 0, 0, arm_values_at - (anim + 12))
         + struct.pack("<BBhh", 2, 2, 0, round(math.pi / 2 / 0.001)))
seq = struct.pack("<32sfiiiiiiiiii3fii3f3fii2i2f2fiiiiii", b"bend", 10.0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0,
                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, anim, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
assert len(seq) == seq_size
body.data = body.data[:seq_at - 244] + seq + body.data[seq_at - 244 + seq_size:]
tex_at = body.start + len(body.data)
body.add(b"\0" * 80)
skins = body.add(struct.pack("<H", 0))
parts = body.start + len(body.data)
body.add(b"\0" * 76)
model = body.start + len(body.data)
body.add(b"\0" * 112)
mesh = body.start + len(body.data)
body.add(b"\0" * 20)
vertinfo = body.add(bytes([0, 0, 1, 1]))
norminfo = body.add(bytes([0]))
verts = body.add(struct.pack("<12f", 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0))
norms = body.add(struct.pack("<3f", 0, -1, 0))
# strip 0 1 2 3: corners (vertex, normal, s, t)
tris = body.add(struct.pack("<h", 4) + struct.pack("<16h", 0, 0, 0, 4, 1, 0, 4, 4, 2, 0, 0, 0, 3, 0, 4, 0) + struct.pack("<h", 0))
pixels = body.add(bytes(range(16)) + bytes(sum(([(i * 16) % 256, (255 - i * 16) % 256, 0] for i in range(256)), [])))
def put(at, b):
    body.data = body.data[:at - 244] + b + body.data[at - 244 + len(b):]
put(tex_at, struct.pack("<64siiii", b"skin.bmp", 0, 4, 4, pixels))
put(parts, struct.pack("<64siii", b"body", 1, 1, model))
put(model, struct.pack("<64sifiiiiiiiiii", b"limb", 0, 2.0, 1, mesh, 4, vertinfo, verts, 1, norminfo, norms, 0, 0))
put(mesh, struct.pack("<5i", 2, tris, 0, 1, 0))
length = 244 + len(body.data)
header = struct.pack("<4si64si", b"IDST", 10, b"limb", length) + struct.pack("<15f", *([0] * 15)) + struct.pack("<i", 0)
header += struct.pack("<26i", 2, bones, 0, 0, 0, 0, 1, seq_at, 1, groups, 1, tex_at, tex_at, 1, 1, skins,
                      1, parts, 0, 0, 0, 0, 0, 0, 0, 0)
assert len(header) == 244
open(os.path.join(here, "limb.mdl"), "wb").write(header + body.data)

info = subprocess.run(["assimp", "info", os.path.join(here, "limb.mdl")], capture_output=True, text=True)
keep = [l.strip() for l in (info.stdout + info.stderr).splitlines()
        if l.strip().split(":")[0] in ("Meshes", "Faces", "Vertices", "Materials", "Bones", "Animations", "Animation Channels", "ERROR")]
print("limb.mdl | assimp:", ", ".join(keep))
