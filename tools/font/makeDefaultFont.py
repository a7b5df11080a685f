#!/usr/bin/env python3
"""Renders the engine's built-in GUI font image "#DefaultFont".

The image is a 128 x 128 BMP with 4-bit palette indices, cut into 16 x 16 cells of 8 x 8 pixels.
Cell n holds the glyph of character code n + 32: its upper-left marker pixel at the cell's
top-left corner and its lower-right marker at (6, 7) of the cell, so a letter is 6 x 7 pixels
(the advance of the monospaced text); the icons' markers sit at (7, 7), making them 7 x 7.
The first row also carries the reference pixels: (0, 0) is the upper-left marker colour (and the
first glyph's marker), (1, 0) the lower-right marker colour, (2, 0) the background colour.

Codes 32-126 and 160-255 are DejaVu Sans Mono (fonts-dejavu-core, a free licence), thresholded;
codes 127-159 are empty; codes 257-278 are the skin's icons (window buttons, arrows, check marks,
tree-view symbols), drawn here pixel by pixel.

Usage: makeDefaultFont.py [output.bmp]   (default: source/gui/data/defaultFont.bmp)
Needs python3-pil and fonts-dejavu-core (scripts/install-deps.sh --font).
"""

import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
CELL = 8
COLUMNS = 16
SIZE = 128

BACKGROUND, INK, UPPER_LEFT, LOWER_RIGHT, SHADE = range(5)
PALETTE = [(0, 0, 0), (255, 255, 255), (255, 0, 0), (255, 255, 0), (128, 128, 128)]

# The skin's icons by character code (sprite number + 32), 7 x 7 each: '#' ink, '+' shade.
ICONS = {
    257: ["       ", " ##### ", " ##### ", " #   # ", " #   # ", " ##### ", "       "],  # window maximize
    258: ["       ", "   ### ", "   # # ", " ###+# ", " # ##  ", " ###   ", "       "],  # window restore
    259: ["       ", " #   # ", "  # #  ", "   #   ", "  # #  ", " #   # ", "       "],  # window close
    260: ["       ", "       ", "       ", "       ", "       ", " ##### ", "       "],  # window minimize
    261: ["   #   ", "  ###  ", " ##### ", "       ", "       ", "       ", "       "],  # cursor up
    262: ["       ", "       ", "       ", " ##### ", "  ###  ", "   #   ", "       "],  # cursor down
    263: ["   #   ", "  ##   ", " ###   ", "  ##   ", "   #   ", "       ", "       "],  # cursor left
    264: ["  #    ", "  ##   ", "  ###  ", "  ##   ", "  #    ", "       ", "       "],  # cursor right, menu more
    265: ["       ", "     # ", "    ## ", " # ##  ", " ###   ", "  #    ", "       "],  # check box checked
    266: ["       ", "       ", " ##### ", "  ###  ", "   #   ", "       ", "       "],  # drop down
    267: ["       ", "   #   ", "  ###  ", "       ", "       ", "       ", "       "],  # small cursor up
    268: ["       ", "       ", "       ", "  ###  ", "   #   ", "       ", "       "],  # small cursor down
    269: ["       ", "  ###  ", " ##### ", " ##### ", " ##### ", "  ###  ", "       "],  # radio button checked
    270: ["       ", "    #  ", "   ##  ", "  ###  ", "   ##  ", "    #  ", "       "],  # more left
    271: ["       ", "  #    ", "  ##   ", "  ###  ", "  ##   ", "  #    ", "       "],  # more right
    272: ["       ", "       ", "   #   ", "  ###  ", " ##### ", "       ", "       "],  # more up
    273: ["       ", "       ", " ##### ", "  ###  ", "   #   ", "       ", "       "],  # more down
    274: ["       ", "      #", "       ", "    # #", "       ", "  # # #", "       "],  # window resize
    275: ["       ", " ##### ", " # # # ", " ##### ", " # # # ", " ##### ", "       "],  # expand (plus)
    276: ["       ", " ##### ", " #   # ", " ##### ", " #   # ", " ##### ", "       "],  # collapse (minus)
    277: ["       ", " ###   ", " #+##  ", " #++#  ", " #++#  ", " ####  ", "       "],  # file
    278: ["       ", " ##    ", " ##### ", " #+++# ", " #+++# ", " ##### ", "       "],  # directory
}


def glyph_width(code):
    return CELL - 1 if code in ICONS else CELL - 2


def glyph_pixels(font, code):
    """Ink of one character: a 7 x 7 list of palette indices (letters use the left 6 columns)."""
    pixels = [[BACKGROUND] * (CELL - 1) for _ in range(CELL - 1)]
    if code in ICONS:
        for y, row in enumerate(ICONS[code]):
            for x, c in enumerate(row):
                if c == "#":
                    pixels[y][x] = INK
                elif c in "+.":
                    pixels[y][x] = SHADE
        return pixels
    if not (33 <= code <= 126 or 161 <= code <= 255):
        return pixels
    # Rendered large and reduced, so each target pixel is the coverage of its area.
    scale = 8
    width = glyph_width(code)
    big = Image.new("L", (width * scale, (CELL - 1) * scale), 0)
    draw = ImageDraw.Draw(big)
    text = chr(code)
    left, top, right, bottom = draw.textbbox((0, 0), text, font=font)
    ascent, descent = font.getmetrics()
    # One pixel row for descenders: the baseline sits at row 5 of the 7.
    # Centred, and a little to the right: the cell's corner pixel is the marker, never ink.
    x = (width * scale - (right - left)) // 2 - left + 3
    y = 6 * scale - ascent
    draw.text((x, y), text, fill=255, font=font)
    small = big.resize((width, CELL - 1), Image.BOX)
    for yy in range(CELL - 1):
        for xx in range(width):
            if small.getpixel((xx, yy)) >= 80:
                pixels[yy][xx] = INK
    return pixels


def build():
    font = ImageFont.truetype(FONT, 8 * 8)
    image = [[BACKGROUND] * SIZE for _ in range(SIZE)]
    for n in range((SIZE // CELL) ** 2):
        cx, cy = (n % COLUMNS) * CELL, (n // COLUMNS) * CELL
        pixels = glyph_pixels(font, n + 32)
        for y in range(CELL - 1):
            for x in range(CELL - 1):
                image[cy + y][cx + x] = pixels[y][x]
        image[cy][cx] = UPPER_LEFT
        image[cy + CELL - 1][cx + glyph_width(n + 32)] = LOWER_RIGHT
    # Reference pixels: the lower-right marker colour and the background colour.
    image[0][1] = LOWER_RIGHT
    image[0][2] = BACKGROUND
    return image


def write_bmp(path, image):
    rows = b""
    for row in reversed(image):  # bottom-up
        rows += bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 4, 0, len(rows), 2835, 2835, len(PALETTE), len(PALETTE))
    with open(path, "wb") as f:
        f.write(header + info + palette + rows)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "source", "gui", "data", "defaultFont.bmp")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    write_bmp(out, build())
    print(f"{out}: {os.path.getsize(out)} bytes")


if __name__ == "__main__":
    main()
