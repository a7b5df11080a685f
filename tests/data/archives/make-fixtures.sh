#!/bin/sh
# Makes the archive fixtures from the files under src/: the TAR files with GNU tar (ustar and
# GNU forms; the long member name is split into prefix and name in ustar and stored as a
# long-name member in the GNU form), the PAK, NPK and WAD files with make-fixtures.py.
set -eu
cd "$(dirname "$0")"
tarflags="--sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -b 1 -C src"
members="$(cd src && ls)"
tar $tarflags --format=ustar -cf ustar.tar $members
tar $tarflags --format=gnu -cf gnu.tar $members
python3 make-fixtures.py
# Pax forms: GNU tar's posix format and Python's tarfile (long names as pax "path" records);
# in pax.tar the readme's size field is then rewritten in the base-256 form writers use for
# sizes that octal cannot hold, so only its pax "size" record gives the size. The oldest
# form (type flag NUL) from GNU tar's v7 format, which holds short names only.
tar $tarflags --format=posix --pax-option=delete=atime,delete=ctime,delete=mtime -cf posix.tar $members
tar $tarflags --format=v7 -cf v7.tar readme.txt Textures sounds
python3 - <<'PY'
import tarfile
from pathlib import Path

src = Path("src")
members = sorted(p for p in src.rglob("*"))
with tarfile.open("pax.tar", "w", format=tarfile.PAX_FORMAT) as tar:
    for p in members:
        info = tar.gettarinfo(str(p), str(p.relative_to(src)))
        info.mtime, info.uid, info.gid, info.uname, info.gname = 0, 0, 0, "", ""
        if p.name == "readme.txt":
            info.pax_headers = {"size": str(info.size)}
        tar.addfile(info, p.open("rb") if p.is_file() else None)
data = bytearray(Path("pax.tar").read_bytes())
for at in range(0, len(data), 512):
    block = data[at:at + 512]
    if block[:10] == b"readme.txt" and block[156] == ord("0"):
        size = int(block[124:136].rstrip(b"\0 "), 8)
        block[124:136] = b"\x80" + size.to_bytes(11, "big")
        block[148:156] = b" " * 8
        block[148:156] = b"%06o\0 " % sum(block)
        data[at:at + 512] = block
        break
else:
    raise SystemExit("readme.txt header not found")
Path("pax.tar").write_bytes(data)
PY
