#!/usr/bin/env bash
# Makes the ZIP and GZIP fixtures of tests/io/zip*.cpp with independent tools (zip, 7-Zip, gzip,
# Python's zipfile and gzip). The sources in src/ are written here too, so every fixture can be
# compared byte for byte with what went into it. Run from anywhere; writes beside this script.
set -euo pipefail
cd "$(dirname "$0")"
rm -rf src ./*.zip ./*.gz ./*.tgz ./*.pk3
mkdir -p src/Textures/sub

python3 - <<'PY'
import random
rnd = random.Random(7)
text = "".join("line %d of the readme: the quick brown fox jumps over the lazy dog\n" % i for i in range(300))
open("src/readme.txt", "w").write(text)
open("src/Textures/Wall.TXT", "w").write("wall texture stand-in\n" * 40)
open("src/Textures/sub/deep.txt", "w").write("deep\n")
open("src/data.bin", "wb").write(bytes(rnd.randrange(256) for _ in range(3000)))
open("src/empty.txt", "w").close()
PY
touch -d '2020-01-01 00:00:00' src src/* src/Textures src/Textures/* src/Textures/sub src/Textures/sub/*

# Info-ZIP: deflate for text, stored for .bin, a directory entry for Textures/ and Textures/sub/
(cd src && zip -q -X -n .bin ../basic.zip readme.txt data.bin empty.txt Textures/ Textures/Wall.TXT Textures/sub/ Textures/sub/deep.txt)
cp basic.zip basic.pk3
# Info-ZIP traditional encryption (not supported: refused, not returned as cipher text)
(cd src && zip -q -X -0 -P SECRET ../zipcrypto.zip Textures/Wall.TXT)

# 7-Zip: bzip2, LZMA, WinZip-AES-256 over deflate, AES-128 over stored
(cd src && 7z a -bd -bso0 -tzip -mm=BZip2 ../bzip2.zip readme.txt data.bin Textures/Wall.TXT)
(cd src && 7z a -bd -bso0 -tzip -mm=LZMA ../lzma.zip readme.txt data.bin Textures/Wall.TXT)
(cd src && 7z a -bd -bso0 -tzip -mm=Deflate -mem=AES256 -pSECRET ../aes256.zip readme.txt data.bin)
(cd src && 7z a -bd -bso0 -tzip -mm=Copy -mem=AES128 -pSECRET ../aes128.zip Textures/Wall.TXT)

# Python zipfile: written to a stream that cannot seek, so every entry carries a data descriptor;
# plus its own bzip2 and LZMA writers
python3 - <<'PY'
import io, zipfile
class Unseekable(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
with open("descriptor.zip", "wb") as out:
    with zipfile.ZipFile(Unseekable(out), "w", zipfile.ZIP_DEFLATED) as z:
        for name in ["readme.txt", "Textures/Wall.TXT", "data.bin"]:
            info = zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            with z.open(info, "w") as w:
                w.write(open("src/" + name, "rb").read())
for name, method in [("pybzip2.zip", zipfile.ZIP_BZIP2), ("pylzma.zip", zipfile.ZIP_LZMA)]:
    with zipfile.ZipFile(name, "w", method) as z:
        for f in ["readme.txt", "data.bin"]:
            z.write("src/" + f, f)
PY

# gzip: without a stored name (the entry is named after the file), and with one
gzip -9 -n -c src/readme.txt > model.obj.gz
cp model.obj.gz model.tgz
python3 -c "
import gzip
with open('src/readme.txt','rb') as f, open('named.gz','wb') as out:
    with gzip.GzipFile('Inner.txt', 'wb', 9, out, 0) as g: g.write(f.read())
"
