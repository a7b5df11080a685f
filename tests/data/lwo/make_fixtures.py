#!/usr/bin/python3
"""Writes the LWO reader's fixtures with struct, following the public LWO2 and LWOB descriptions
(IFF form of big-endian chunks padded to even sizes), then prints assimp's counts of them.
  textured.lwo  LWO2: a quad with surface "tex" (colour texture through an image block, clip 1
                and UV map "uv") and a triangle with surface "red"
  plain.lwob    LWOB: a quad and a triangle on two surfaces with colours
Needs python3-pil and assimp-utils."""
import os, shutil, struct, subprocess, tempfile
from PIL import Image

here = os.path.dirname(os.path.abspath(__file__))
Image.new("RGB", (2, 2), (90, 90, 200)).save(os.path.join(here, "images", "wall.png"))

def s0(text):
    b = text.encode() + b"\0"
    return b + (b"\0" if len(b) % 2 else b"")
def chunk(cid, data):
    return cid + struct.pack(">I", len(data)) + data + (b"\0" if len(data) % 2 else b"")
def sub(cid, data):
    return cid + struct.pack(">H", len(data)) + data + (b"\0" if len(data) % 2 else b"")
def vec(*v):
    return struct.pack(">%df" % len(v), *v)

points = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (2, 0, 0), (3, 0, 0), (2, 1, 0)]
body = b"LWO2" + chunk(b"TAGS", s0("red") + s0("tex"))
body += chunk(b"LAYR", struct.pack(">HH", 0, 0) + vec(0, 0, 0) + s0("layer"))
body += chunk(b"PNTS", b"".join(vec(*p) for p in points))
body += chunk(b"VMAP", b"TXUV" + struct.pack(">H", 2) + s0("uv") +
              b"".join(struct.pack(">H", i) + vec(u, v) for i, (u, v) in enumerate([(0, 0), (1, 0), (1, 1), (0, 1)])))
body += chunk(b"POLS", b"FACE" + struct.pack(">5H", 4, 0, 3, 2, 1) + struct.pack(">4H", 3, 4, 6, 5))
body += chunk(b"PTAG", b"SURF" + struct.pack(">HH", 0, 1) + struct.pack(">HH", 1, 0))
body += chunk(b"CLIP", struct.pack(">I", 1) + sub(b"STIL", s0("images/wall.png")))
body += chunk(b"SURF", s0("red") + s0("") + sub(b"COLR", vec(1, 0, 0) + struct.pack(">H", 0)))
block = sub(b"IMAP", s0("\x80") + sub(b"CHAN", b"COLR")) + sub(b"PROJ", struct.pack(">H", 5))
block += sub(b"IMAG", struct.pack(">H", 1)) + sub(b"VMAP", s0("uv"))
body += chunk(b"SURF", s0("tex") + s0("") + sub(b"COLR", vec(1, 1, 1) + struct.pack(">H", 0)) + sub(b"BLOK", block))
open(os.path.join(here, "textured.lwo"), "wb").write(b"FORM" + struct.pack(">I", len(body)) + body)

body = b"LWOB" + chunk(b"PNTS", b"".join(vec(*p) for p in points))
body += chunk(b"SRFS", s0("grey") + s0("green"))
body += chunk(b"POLS", struct.pack(">6h", 4, 0, 3, 2, 1, 1) + struct.pack(">5h", 3, 4, 6, 5, 2))
body += chunk(b"SURF", s0("grey") + sub(b"COLR", bytes([128, 128, 128, 0])))
body += chunk(b"SURF", s0("green") + sub(b"COLR", bytes([0, 255, 0, 0])))
open(os.path.join(here, "plain.lwob"), "wb").write(b"FORM" + struct.pack(">I", len(body)) + body)

for name in ["textured.lwo", "plain.lwob"]:
    # assimp picks its reader by extension
    path = os.path.join(here, name)
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "check.lwo")
        shutil.copy(path, copy)
        info = subprocess.run(["assimp", "info", copy], capture_output=True, text=True)
        info = info.stdout + info.stderr
    keep = [l.strip() for l in info.splitlines() if l.strip().split(":")[0] in ("Meshes", "Faces", "Vertices", "Materials", "ERROR")]
    print(name, "| assimp:", ", ".join(keep))
