#!/usr/bin/env python3
"""Writes the STL fixtures of the STL reader tests with Python's struct module and plain text.

Run from this folder: python3 make_fixtures.py

The shape is a unit cube from (0, 0, 0) to (1, 2, 3) in the file's right-handed axes: 12 facets,
counter-clockwise seen from outside. The text form gives one facet the normal (0, 0, 0); the
binary forms colour two facets through their attribute words.
"""
import struct

CORNERS = [(x, y, z) for x in (0, 1) for y in (0, 2) for z in (0, 3)]


def corner(i):
    return CORNERS[i]


# Two triangles per side, corner numbers into CORNERS (bit 2 = x, bit 1 = y, bit 0 = z).
FACETS = [
    ((-1, 0, 0), (0, 1, 3)), ((-1, 0, 0), (0, 3, 2)),
    ((1, 0, 0), (4, 6, 7)), ((1, 0, 0), (4, 7, 5)),
    ((0, -1, 0), (0, 4, 5)), ((0, -1, 0), (0, 5, 1)),
    ((0, 1, 0), (2, 3, 7)), ((0, 1, 0), (2, 7, 6)),
    ((0, 0, -1), (0, 2, 6)), ((0, 0, -1), (0, 6, 4)),
    ((0, 0, 1), (1, 5, 7)), ((0, 0, 1), (1, 7, 3)),
]


def text_form(name, zero_normal_facet):
    lines = ["solid " + name]
    for i, (normal, corners) in enumerate(FACETS):
        if i == zero_normal_facet:
            normal = (0, 0, 0)
        lines.append("  facet normal %g %g %g" % normal)
        lines.append("    outer loop")
        for c in corners:
            lines.append("\tvertex %g %g %g" % corner(c))
        lines.append("    endloop")
        lines.append("  endfacet")
    lines.append("endsolid " + name)
    return "\n".join(lines) + "\n"


def binary_form(header, attributes):
    data = header.ljust(80, b"\0")[:80] + struct.pack("<I", len(FACETS))
    for i, (normal, corners) in enumerate(FACETS):
        data += struct.pack("<3f", *normal)
        for c in corners:
            data += struct.pack("<3f", *corner(c))
        data += struct.pack("<H", attributes.get(i, 0))
    return data


with open("cube_ascii.stl", "w", newline="\n") as f:
    f.write(text_form("cube", zero_normal_facet=4))

# Facet 0 red (top bit set, red 31); facet 1 has red 31 without the top bit and stays white.
with open("cube_binary.stl", "wb") as f:
    f.write(binary_form(b"made by struct", {0: 0xFC00, 1: 0x7C00}))

# A binary file whose header begins with "solid", as some exporters write them.
with open("cube_solid_header.stl", "wb") as f:
    f.write(binary_form(b"solid cube exported as binary", {}))

# Text that breaks the keyword sequence in its second facet.
broken = text_form("broken", -1)
second = broken.index("endloop", broken.index("endloop") + 1)
with open("broken_ascii.stl", "w", newline="\n") as f:
    f.write(broken[:second] + "endlop" + broken[second + 7:])

# The cube as two solids in one text file, as CAD exporters write one solid per part.
halves = text_form("cube", -1).split("\n")
facet_lines = halves[1:-2]
first, second = facet_lines[:6 * 7], facet_lines[6 * 7:]
with open("cube_two_solids.stl", "w", newline="\n") as f:
    f.write("\n".join(["solid part1"] + first + ["endsolid part1", "solid part2"] + second + ["endsolid part2"]) + "\n")
