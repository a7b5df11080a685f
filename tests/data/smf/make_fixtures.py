#!/usr/bin/python3
"""Writes the SMF reader's fixture following the format's public description: "v" vertices,
"f" faces by 1-based vertex number, per-vertex normals and colours after "bind" lines.
  pyramid.smf  a square base (one quad) and four triangles; normals and colours per vertex"""
import os
here = os.path.dirname(os.path.abspath(__file__))
lines = ["# square pyramid", "begin",
         "v 0 0 0", "v 2 0 0", "v 2 0 2", "v 0 0 2", "v 1 1.5 1",
         "bind n vertex", "bind c vertex"]
lines += ["n 0 -1 0"] * 4 + ["n 0 1 0"]
lines += ["c 1 0 0", "c 0 1 0", "c 0 0 1", "c 1 1 1", "c 0.5 0.5 0.5"]
lines += ["f 1 2 3 4", "f 1 5 2", "f 2 5 3", "f 3 5 4", "f 4 5 1", "end"]
open(os.path.join(here, "pyramid.smf"), "w").write("\n".join(lines) + "\n")
