#!/usr/bin/python3
"""Reads back the files an image-writer test left in a folder with PIL and compares each with the
RGBA pixels the test stored beside it (<file>.rgba). JPEG files are compared by mean and maximum
error, 16-bit TGA files within 7 and without alpha, all
others exactly. Exit status: 0 all match, 1 a mismatch, 77 PIL is not available."""
import os
import sys

try:
    from PIL import Image
except ImportError:
    sys.exit(77)

folder = sys.argv[1]
failed = 0
checked = 0
for name in sorted(os.listdir(folder)):
    if name.endswith(".rgba"):
        continue
    expected = open(os.path.join(folder, name + ".rgba"), "rb").read()
    got = Image.open(os.path.join(folder, name)).convert("RGBA").tobytes()
    checked += 1
    if len(got) != len(expected):
        print("%s: size %d, expected %d" % (name, len(got), len(expected)))
        failed += 1
        continue
    # PIL widens 16-bit TGA channels with its own rounding and drops their alpha bit.
    tga16 = name.endswith(".tga") and name.startswith(("a1r5g5b5", "r5g6b5"))
    diffs = [abs(a - b) for i, (a, b) in enumerate(zip(got, expected)) if not (tga16 and i % 4 == 3)]
    lossy = name.endswith(".jpg")
    limit = 7 if tga16 else 0
    if (lossy and (sum(diffs) / len(diffs) > 4 or max(diffs) > 40)) or (not lossy and max(diffs) > limit):
        first = next(i for i, d in enumerate(diffs) if d)
        print("%s: byte %d is %d, expected %d (mean error %.2f)" % (name, first, got[first], expected[first],
                                                                  sum(diffs) / len(diffs)))
        failed += 1
print("%d files read back, %d differ" % (checked, failed))
sys.exit(1 if failed else 0)
