#!/usr/bin/env python3
"""Writes the seed inputs of the font and GUI fuzz harnesses (standard library only).

fuzz/corpus/font/: a selector byte (even: font image, odd: XML description) and the file: the
built-in font image, a small 24-bit BMP font image with three glyphs, and XML descriptions.
fuzz/corpus/gui/: GUI files (a tree with attributes, a skin block, nesting, unknown elements).
"""

import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def small_font_bmp():
    """12 x 5 pixels, 24 bits: markers red (upper left), yellow (lower right), black background."""
    w, h = 12, 5
    pix = [[(0, 0, 0)] * w for _ in range(h)]
    for x in (0, 4, 7):
        pix[0][x] = (255, 0, 0)
    pix[0][1] = (255, 255, 0)
    for x in (3, 6, 11):
        pix[4][x] = (255, 255, 0)
    pix[2][5] = (255, 255, 255)
    stride = (w * 3 + 3) & ~3
    rows = b""
    for row in reversed(pix):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        rows += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    font = os.path.join(ROOT, "fuzz", "corpus", "font")
    with open(os.path.join(ROOT, "source", "gui", "data", "defaultFont.bmp"), "rb") as f:
        write(os.path.join(font, "builtin.bin"), b"\0" + f.read())
    write(os.path.join(font, "small.bin"), b"\0" + small_font_bmp())
    write(os.path.join(font, "description.bin"), b"\1" + b'<?xml version="1.0"?>\n<font type="bitmap">\n'
          b'<c c="a" r="4, 0, 6, 4" u="1" o="2" i="0"/>\n<c c="a" r="7,,0 ,11,4" i="3"/>\n'
          b'<c c=" " r="0 0 3 4"/>\n<c c="" r=""/>\n</font>\n')
    write(os.path.join(font, "texture.bin"), b"\1" + b'<font type="bitmap"><Texture index="2" '
          b'filename="missing.png" hasAlpha="false"/><c c="x" r="0,0,1,1"/></font>')

    gui = os.path.join(ROOT, "fuzz", "corpus", "gui")
    write(os.path.join(gui, "tree.xml"), b'<?xml version="1.0"?>\n<qel_gui>\n<attributes>\n'
          b'<enum name="Skin" value="tavrine"/>\n<color name="3DFace" value="ff102030"/>\n'
          b'<int name="MenuHeight" value="40"/>\n</attributes>\n'
          b'<element type="element">\n<attributes>\n<string name="Name" value="a"/>\n'
          b'<int name="Id" value="3"/>\n<stringw name="Caption" value="Hello"/>\n'
          b'<rect name="Rect" value="10, 20, 110, 80"/>\n<position name="MinSize" value="3, 4"/>\n'
          b'<position name="MaxSize" value="500, 600"/>\n<enum name="LeftAlign" value="lowerRight"/>\n'
          b'<enum name="RightAlign" value="scale"/>\n<enum name="TopAlign" value="center"/>\n'
          b'<enum name="BottomAlign" value="upperLeft"/>\n<bool name="Visible" value="true"/>\n'
          b'<bool name="Enabled" value="false"/>\n<bool name="TabStop" value="true"/>\n'
          b'<bool name="TabGroup" value="false"/>\n<int name="TabOrder" value="-1"/>\n'
          b'<bool name="NoClip" value="true"/>\n</attributes>\n'
          b'<element type="modalScreen"><element type="element"/></element>\n'
          b'<element type="button"><element type="element"/></element>\n<blob/>\n'
          b'</element>\n</qel_gui>\n')
    write(os.path.join(gui, "nested.xml"), b"<qel_gui>" + b'<element type="element">' * 300 + b"</qel_gui>")
    write(os.path.join(gui, "empty.xml"), b"")


if __name__ == "__main__":
    main()
