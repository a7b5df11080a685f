#!/usr/bin/python3
"""Makes the image-reader fixtures with independent encoders (PIL, ImageMagick, netpbm, the
libjpeg-turbo tools, and Python struct for layouts no tool writes) and records, for each file,
the pixels an independent decoder (PIL, netpbm or djpeg) reports.

Run from anywhere: /usr/bin/python3 tests/data/images/make_fixtures.py
Needs: scripts/install-deps.sh --fixtures. Writes into this folder:
  <name>              the fixture
  expected/<name>.rgba  width x height RGBA bytes from the independent decoder
  manifest.txt        one line per fixture: name width height tolerance
and seeds the fuzz corpora fuzz/corpus/image<FORMAT>/ with the fixtures of each format and with
small WAL, WAL2 and LMP files laid out here by struct.
"""
import io
import os
import shutil
import struct
import subprocess
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
os.environ["PATH"] = "/usr/bin:/bin:" + os.environ.get("PATH", "")
W, H = 7, 5  # odd width: every format with row padding pads

manifest = []


def path(name):
    return os.path.join(HERE, name)


def run(args, stdin=None):
    return subprocess.run(args, input=stdin, stdout=subprocess.PIPE, check=True).stdout


def source_rgba():
    """A 7x5 picture with distinct colours, a few alpha levels and a black and a white pixel."""
    img = Image.new("RGBA", (W, H))
    for y in range(H):
        for x in range(W):
            img.putpixel((x, y), ((x * 37 + 11) % 256, (y * 53 + 7) % 256, (x * y * 29 + 101) % 256,
                                  [255, 200, 128, 127, 0][y]))
    img.putpixel((0, 0), (0, 0, 0, 255))
    img.putpixel((W - 1, 0), (255, 255, 255, 255))
    return img


def record(name, decoded, tolerance=0):
    """Stores what the independent decoder reported for a fixture."""
    rgba = decoded.convert("RGBA")
    assert rgba.size == (W, H) or name.startswith("big"), (name, rgba.size)
    with open(path("expected/" + name + ".rgba"), "wb") as f:
        f.write(rgba.tobytes())
    manifest.append("%s %d %d %d" % (name, rgba.size[0], rgba.size[1], tolerance))


def pil_fixture(name, img, fmt, tolerance=0, **options):
    img.save(path(name), fmt, **options)
    record(name, Image.open(path(name)), tolerance)


def ppm_bytes(img):
    """Raw PNM bytes: P5 for grey images, P6 for everything else."""
    out = io.BytesIO()
    (img if img.mode == "L" else img.convert("RGB")).save(out, "PPM")
    return out.getvalue()


def decode_pnm(data):
    """Raw PNM (P5/P6) bytes, as netpbm writes them, to a PIL image."""
    return Image.open(io.BytesIO(data))


def bmp_header(width, height, bpp, compression, data_size, palette):
    offset = 54 + len(palette)
    return (struct.pack("<HIHHI", 0x4D42, offset + data_size, 0, 0, offset) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, data_size, 2835, 2835,
                        len(palette) // 4, 0) + palette)


def main():
    os.makedirs(path("expected"), exist_ok=True)
    src = source_rgba()
    rgb = src.convert("RGB")
    grey = src.convert("L")
    pal = rgb.quantize(colors=12)
    pal16 = rgb.quantize(colors=16)
    bw = grey.point(lambda v: 255 if v > 100 else 0).convert("1")

    # BMP: PIL writes 1, 8, 24 and 32 bits uncompressed; ImageMagick RLE8.
    pil_fixture("bmp1.bmp", bw, "BMP")
    pil_fixture("bmp8.bmp", pal, "BMP")
    pil_fixture("bmp24.bmp", rgb, "BMP")
    src.save(path("bmp32.bmp"), "BMP")
    record("bmp32.bmp", src)  # PIL reads the fourth byte as padding; the stored alpha is the source's
    run(["convert", path("bmp8.bmp"), "-compress", "RLE", "BMP3:" + path("bmp8rle.bmp")])
    record("bmp8rle.bmp", Image.open(path("bmp8rle.bmp")))
    # 4-bit run-length and 16-bit layouts by struct: runs, an absolute run, end of line and end.
    palette = b"".join(struct.pack("<BBBB", c[2], c[1], c[0], 0) for c in
                       [pal16.getpalette()[i * 3:i * 3 + 3] for i in range(16)])
    idx = list(pal16.getdata())
    rle = b""
    for y in range(H - 1, -1, -1):
        # a run of three alternating pixels, an absolute run of four, end of line (even
        # absolute runs: PIL skips the last pixel of odd ones)
        row = idx[y * W:(y + 1) * W]
        rle += bytes([3, row[0] << 4 | row[1], 0, 4, row[3] << 4 | row[4], row[5] << 4 | row[6], 0, 0])
    rle += b"\x00\x01"
    with open(path("bmp4rle.bmp"), "wb") as f:
        f.write(bmp_header(W, H, 4, 2, len(rle), palette) + rle)
    record("bmp4rle.bmp", Image.open(path("bmp4rle.bmp")))
    row16 = lambda y: b"".join(struct.pack("<H", 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
                               for r, g, b in (rgb.getpixel((x, y)) for x in range(W))) + b"\0\0"
    data = b"".join(row16(y) for y in range(H - 1, -1, -1))
    with open(path("bmp16.bmp"), "wb") as f:
        f.write(bmp_header(W, H, 16, 0, len(data), b"") + data)
    record("bmp16.bmp", Image.open(path("bmp16.bmp")))
    row24 = lambda y: b"".join(bytes([b, g, r]) for r, g, b in (rgb.getpixel((x, y)) for x in range(W))) + b"\0\0\0"
    data = b"".join(row24(y) for y in range(H))
    with open(path("bmp24top.bmp"), "wb") as f:
        f.write(bmp_header(W, -H, 24, 0, len(data), b"") + data)
    record("bmp24top.bmp", Image.open(path("bmp24top.bmp")))

    # BMP as ImageMagick writes it by default: a 124-byte header, the palette after it, bit-field
    # masks for 16 and 32 bits (565, 555, 8888 with alpha).
    tmp = path("tmp.png")
    rgb.save(tmp)
    run(["convert", tmp, "-type", "Palette", path("bmpv5pal.bmp")])
    for name, img, subtype in (("bmp565.bmp", rgb, "RGB565"), ("bmp555.bmp", rgb, "RGB555"),
                               ("bmp8888.bmp", src, "ARGB8888")):
        img.save(tmp)
        run(["convert", tmp, "-define", "bmp:subtype=" + subtype, path(name)])
    os.remove(tmp)
    for name, bpp in (("bmpv5pal.bmp", 8), ("bmp565.bmp", 16), ("bmp555.bmp", 16), ("bmp8888.bmp", 32)):
        data = open(path(name), "rb").read()
        assert struct.unpack_from("<IH", data, 14)[0] == 124 and struct.unpack_from("<H", data, 28)[0] == bpp, name
        # PIL truncates 5- and 6-bit channels where the engine rounds: within one step
        record(name, Image.open(path(name)), 1 if bpp == 16 else 0)
    # 1 bit through its palette: ImageMagick with two colours that are not black and white, and
    # the same for black and white (it writes black first), turned into a white-black palette by
    # swapping the entries and inverting the bits, an order other writers use.
    two = Image.new("RGB", (W, H), (250, 3, 100))
    for y in range(H):
        for x in range(W):
            if (x + 2 * y) % 3 == 0:
                two.putpixel((x, y), (10, 200, 30))
    tmp = path("tmp.png")
    for name, img in (("bmp1pal.bmp", two), ("bmp1wb.bmp", bw.convert("RGB"))):
        img.save(tmp)
        run(["convert", tmp, "-type", "Palette", "BMP3:" + path(name)])
        assert open(path(name), "rb").read()[28] == 1, name
    os.remove(tmp)
    data = bytearray(open(path("bmp1wb.bmp"), "rb").read())
    offset = struct.unpack_from("<I", data, 10)[0]
    assert data[54:62] == b"\0\0\0\0\xff\xff\xff\0"
    data[54:62] = b"\xff\xff\xff\0\0\0\0\0"
    for i in range(offset, len(data)):
        data[i] ^= 0xFF
    open(path("bmp1wb.bmp"), "wb").write(data)
    for name in ("bmp1pal.bmp", "bmp1wb.bmp"):
        record(name, Image.open(path(name)))
    assert Image.open(path("bmp1wb.bmp")).convert("L").tobytes() == bw.convert("L").tobytes()
    # 32 bits uncompressed with the fourth byte zero, as most writers store opaque pixels (no
    # tool here writes it, so struct lays it out); PIL reads it as opaque.
    row32 = lambda y: b"".join(bytes([b, g, r, 0]) for r, g, b in (rgb.getpixel((x, y)) for x in range(W)))
    data = b"".join(row32(y) for y in range(H - 1, -1, -1))
    with open(path("bmp32x.bmp"), "wb") as f:
        f.write(bmp_header(W, H, 32, 0, len(data), b"") + data)
    record("bmp32x.bmp", Image.open(path("bmp32x.bmp")))

    # TGA: PIL writes grey, colour-mapped, 24 and 32 bits, raw and run-length, both origins.
    pil_fixture("tga8grey.tga", grey, "TGA")
    pil_fixture("tga8map.tga", pal, "TGA")
    pil_fixture("tga24.tga", rgb, "TGA")
    pil_fixture("tga24rle.tga", rgb, "TGA", compression="tga_rle")
    pil_fixture("tga32rle.tga", src, "TGA", compression="tga_rle", orientation=1)
    pil_fixture("tga32top.tga", src, "TGA", orientation=1)
    # Run-length colour-mapped (type 9) and grey (type 11).
    pil_fixture("tga8maprle.tga", pal, "TGA", compression="tga_rle")
    pil_fixture("tga8greyrle.tga", grey, "TGA", compression="tga_rle")
    assert [open(path(n), "rb").read()[2] for n in ("tga8maprle.tga", "tga8greyrle.tga")] == [9, 11]
    data = b"".join(row16(y)[:-2] for y in range(H - 1, -1, -1))
    with open(path("tga16.tga"), "wb") as f:
        f.write(struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, W, H, 16, 1) + data)
    record("tga16.tga", Image.open(path("tga16.tga")))

    # PCX: PIL writes 8-bit palette and 24-bit planes; netpbm 4-bit packed and 1-bit x 4 planes.
    pil_fixture("pcx8.pcx", pal, "PCX")
    pil_fixture("pcx24.pcx", rgb, "PCX")
    pil_fixture("pcx1.pcx", bw, "PCX")
    ppm16 = ppm_bytes(pal16)
    for name, args in (("pcx4.pcx", ["-packed"]), ("pcx1x4.pcx", ["-planes", "4"])):
        with open(path(name), "wb") as f:
            f.write(run(["ppmtopcx"] + args, ppm16))
        record(name, decode_pnm(run(["pcxtoppm", path(name)])))

    # Netpbm family: raw forms by PIL, plain forms by netpbm.
    pil_fixture("pbm_raw.pbm", bw, "PPM")
    pil_fixture("pgm_raw.pgm", grey, "PPM")
    pil_fixture("ppm_raw.ppm", rgb, "PPM")
    for name, img in (("pbm_plain.pbm", bw), ("pgm_plain.pgm", grey), ("ppm_plain.ppm", rgb)):
        raw = io.BytesIO()
        img.save(raw, "PPM")
        with open(path(name), "wb") as f:
            f.write(run(["pnmtoplainpnm"], raw.getvalue()))
        record(name, decode_pnm(run(["pnmtopnm"], open(path(name), "rb").read())))

    # Maximum sample values other than 255, 16-bit samples among them, by netpbm; netpbm scales
    # them back to 8 bits for the expected pixels.
    for name, img, depth in (("ppm_max1000.ppm", rgb, "1000"), ("pgm_max15.pgm", grey, "15"),
                             ("ppm_16bit.ppm", rgb, "65535"), ("pgm_16bit.pgm", grey, "65535")):
        with open(path(name), "wb") as f:
            f.write(run(["pamdepth", depth], ppm_bytes(img)))
        record(name, decode_pnm(run(["pamdepth", "255", path(name)])))

    # PSD: ImageMagick, raw and PackBits, with and without alpha.
    for name, img, comp in (("psd_raw.psd", rgb, "None"), ("psd_rle.psd", rgb, "RLE"),
                            ("psd_alpha.psd", src, "RLE")):
        tmp = path("tmp.png")
        img.save(tmp)
        run(["convert", tmp, "-compress", comp, path(name)])
        os.remove(tmp)
        record(name, Image.open(path(name)))

    # SGI: PIL verbatim, netpbm run-length grey and RGB, ImageMagick run-length RGBA.
    pil_fixture("sgi_rgb.rgb", rgb, "SGI")
    with open(path("sgi_bw.bw"), "wb") as f:
        f.write(run(["pnmtosgi", "-rle"], ppm_bytes(grey)))
    record("sgi_bw.bw", decode_pnm(run(["sgitopnm", path("sgi_bw.bw")])))
    with open(path("sgi_rle.sgi"), "wb") as f:
        f.write(run(["pnmtosgi", "-rle"], ppm_bytes(rgb)))
    record("sgi_rle.sgi", decode_pnm(run(["sgitopnm", path("sgi_rle.sgi")])))
    tmp = path("tmp.png")
    src.save(tmp)
    run(["convert", tmp, "-compress", "RLE", "SGI:" + path("sgi_rgba.rgba")])
    os.remove(tmp)
    record("sgi_rgba.rgba", Image.open(path("sgi_rgba.rgba"), formats=["SGI"]))

    # JPEG: cjpeg without subsampling, grey, progressive and 2x2; djpeg reports the pixels with
    # the same settings the engine uses (integer transform, no fancy upsampling).
    for name, args in (("jpg444.jpg", ["-sample", "1x1"]), ("jpggrey.jpg", ["-grayscale"]),
                       ("jpgprog.jpg", ["-progressive", "-sample", "1x1"]), ("jpg420.jpg", ["-sample", "2x2"])):
        with open(path(name), "wb") as f:
            f.write(run(["cjpeg", "-quality", "90", "-dct", "int"] + args, ppm_bytes(rgb)))
        record(name, decode_pnm(run(["djpeg", "-dct", "int", "-nosmooth", "-pnm", path(name)])))

    # CMYK JPEG (Adobe inverted) by ImageMagick; PIL's decoder (libjpeg, then red = (255 - C)(255 -
    # K) / 255 on the stored inverted samples) reports the pixels.
    tmp = path("tmp.png")
    rgb.save(tmp)
    run(["convert", tmp, "-colorspace", "CMYK", "-quality", "100", "-sampling-factor", "1x1", path("jpgcmyk.jpg")])
    os.remove(tmp)
    assert Image.open(path("jpgcmyk.jpg")).mode == "CMYK"
    record("jpgcmyk.jpg", Image.open(path("jpgcmyk.jpg")), 2)

    # PNG: PIL's colour types, ImageMagick's 16-bit and interlaced files.
    pil_fixture("png_rgb.png", rgb, "PNG")
    pil_fixture("png_rgba.png", src, "PNG")
    pil_fixture("png_grey.png", grey, "PNG")
    pil_fixture("png_greyalpha.png", src.convert("LA"), "PNG")
    pil_fixture("png_pal.png", pal, "PNG")
    trns = pal.copy()
    trns.info["transparency"] = 3
    trns.save(path("png_trns.png"), transparency=3)
    record("png_trns.png", Image.open(path("png_trns.png")))
    pil_fixture("png_1bit.png", bw, "PNG")
    tmp = path("tmp.png")
    src.save(tmp)
    run(["convert", tmp, "-define", "png:exclude-chunks=date,time", "-depth", "16", "PNG64:" + path("png_rgba16.png")])
    run(["convert", tmp, "-define", "png:exclude-chunks=date,time", "-interlace", "PNG", "PNG32:" + path("png_interlaced.png")])
    os.remove(tmp)
    record("png_rgba16.png", Image.open(path("png_rgba16.png")))
    assert Image.open(path("png_interlaced.png")).info.get("interlace") == 1
    record("png_interlaced.png", Image.open(path("png_interlaced.png")))

    seed_corpora()

    with open(path("manifest.txt"), "w") as f:
        f.write("\n".join(manifest) + "\n")
    print("made %d fixtures" % len(manifest))


def seed_corpora():
    corpus = os.path.join(HERE, "..", "..", "..", "fuzz", "corpus")
    by_ext = {"bmp": "BMP", "tga": "TGA", "pcx": "PCX", "pbm": "PPM", "pgm": "PPM", "ppm": "PPM", "psd": "PSD",
              "rgb": "RGB", "bw": "RGB", "sgi": "RGB", "rgba": "RGB", "jpg": "JPG", "png": "PNG"}
    for line in manifest:
        name = line.split()[0]
        folder = os.path.join(corpus, "image" + by_ext[name.rsplit(".", 1)[1]])
        os.makedirs(folder, exist_ok=True)
        shutil.copy(path(name), os.path.join(folder, name))
    indices = bytes(range(0, 256, 9))[:24]  # 6 x 4
    seeds = {
        "LMP": struct.pack("<II", 6, 4) + indices,
        "WAL": b"\0" * 32 + struct.pack("<IIIIII", 6, 4, 100, 0, 0, 0) + b"\0" * 44 + indices,
        "WAL2": b"\0" * 16 + struct.pack("<IIIIII", 6, 4, 40, 0, 0, 0) + indices + bytes(range(256)) * 3 + b"\0\0",
    }
    for fmt, data in seeds.items():
        folder = os.path.join(corpus, "image" + fmt)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "seed." + fmt.lower()), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    sys.exit(main())
