#!/usr/bin/env python3
"""Writes the OBJ/MTL fixtures of the OBJ reader tests by hand, and a small texture with netpbm.

Run from this folder: python3 make_fixtures.py
"""
import subprocess


def write(name, text, newline="\n"):
    with open(name, "w", newline=newline) as f:
        f.write(text)


# A unit quad and a pentagon in one group, no normals or texture coordinates.
write("ngons.obj", """# quad and pentagon
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 2 0 0
v 3 0 0
v 3.5 1 0
v 2.5 2 0
v 1.5 1 0
f 1 2 3 4
f 5 6 7 8 9
""")

# Negative (relative) indices with texture coordinates and normals.
write("negative.obj", """v 0 0 0
v 0 0 1
v 0 1 1
vt 0 0
vt 1 0
vt 1 1
vn 1 0 0
f -3/-3/-1 -2/-2/-1 -1/-1/-1
v 5 5 5
f -4 -3 -1
""")

# Two materials from a library, a textured one with its texture beside the file, in two groups,
# written with CRLF line ends.
write("materials.mtl", """# two materials
newmtl red
Ka 0.2 0 0
Kd 1 0 0
Ks 0.5 0.5 0.5
Ns 500
d 0.5

newmtl wood
Kd 0.5 0.5 0.5
map_Kd -clamp on -o 0.5 0.5 checker.png
""", newline="\r\n")
write("materials.obj", """mtllib materials.mtl
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 0 0 2
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
g body
usemtl red
f 1/1/1 2/2/1 3/3/1
g lid
usemtl wood
f 1/1/1 3/3/1 4/4/1
g body
usemtl red
f 1/1/1 4/4/1 5/1/1
""", newline="\r\n")

# A closed cube, 2 units wide, faces counter-clockwise seen from outside, with a normal and
# texture coordinates per face corner and the textured library material.
corners = [(-1, -1, -1), (1, -1, -1), (1, 1, -1), (-1, 1, -1), (-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)]
faces = [((1, 4, 3, 2), (0, 0, -1)), ((5, 6, 7, 8), (0, 0, 1)), ((1, 2, 6, 5), (0, -1, 0)),
         ((4, 8, 7, 3), (0, 1, 0)), ((1, 5, 8, 4), (-1, 0, 0)), ((2, 3, 7, 6), (1, 0, 0))]
lines = ["mtllib materials.mtl"]
lines += ["v %d %d %d" % c for c in corners]
lines += ["vt 0 0", "vt 1 0", "vt 1 1", "vt 0 1"]
lines += ["vn %d %d %d" % n for _, n in faces]
lines += ["g cube", "usemtl wood"]
for k, (f, _) in enumerate(faces):
    lines.append("f " + " ".join("%d/%d/%d" % (v, t + 1, k + 1) for t, v in enumerate(f)))
write("cube.obj", "\n".join(lines) + "\n")

# A 2x2 checker texture: a plain PPM turned into PNG by netpbm.
with open("checker.png", "wb") as out:
    subprocess.run(["pnmtopng"], input=b"P3 2 2 255 0 0 0 255 255 255 255 255 255 0 0 0\n", stdout=out, check=True)
