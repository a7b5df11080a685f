#!/usr/bin/env bash
# Makes the WinZip-AES and GZIP-header fixtures of tests/io/zipAesTest.cpp: 7-Zip writes the AES
# archives (AES-192, entries longer than one 32 KiB decryption chunk, a 128-byte password);
# Python lays out a gzip member with an extra field, a comment and a header CRC, which neither
# gzip nor Python's gzip module writes. Run from anywhere; writes beside this script.
set -euo pipefail
cd "$(dirname "$0")"
rm -f aes192.zip aes256_long.zip aes_pw128.zip aes_pw128.password headers.gz src/long.bin
python3 - <<'PY'
import random
rnd = random.Random(11)
open("src/long.bin", "wb").write(bytes(rnd.randrange(256) for _ in range(40000)))
PY
touch -d '2020-01-01 00:00:00' src/long.bin
PW128=$(python3 -c "import string; a = string.ascii_letters + string.digits; print(''.join(a[(i * 7) % len(a)] for i in range(128)))")
(cd src && 7z a -bd -bso0 -tzip -mm=Copy -mem=AES192 -pSECRET ../aes192.zip long.bin readme.txt)
(cd src && 7z a -bd -bso0 -tzip -mm=Deflate -mem=AES256 -pSECRET ../aes256_long.zip long.bin)
printf '%s' "$PW128" > aes_pw128.password
# 7-Zip takes passwords of at most 99 characters on its command line: the 128-byte one is laid
# out here with Python's hashlib and hmac and the cryptography package's AES (AE-2, stored).
python3 - <<'PY'
import hashlib, hmac, struct, zlib
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
password = open("aes_pw128.password", "rb").read()
assert len(password) == 128
data = open("src/readme.txt", "rb").read()
salt = bytes(range(1, 17))
keys = hashlib.pbkdf2_hmac("sha1", password, salt, 1000, 66)
enc_key, mac_key, verify = keys[:32], keys[32:64], keys[64:]
aes = Cipher(algorithms.AES(enc_key), modes.ECB()).encryptor()
stream = b"".join(aes.update(i.to_bytes(16, "little")) for i in range(1, len(data) // 16 + 2))
cipher = bytes(a ^ b for a, b in zip(data, stream))
payload = salt + verify + cipher + hmac.new(mac_key, cipher, hashlib.sha1).digest()[:10]
name = b"readme.txt"
extra = struct.pack("<HHH2sBH", 0x9901, 7, 2, b"AE", 3, 0)
time, date = 0, (40 << 9) | (1 << 5) | 1
local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 51, 1, 99, time, date, 0, len(payload), len(data), len(name), len(extra))
central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 51, 51, 1, 99, time, date, 0, len(payload), len(data),
                      len(name), len(extra), 0, 0, 0, 0, 0) + name + extra
body = local + name + extra + payload
end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), len(body), 0)
open("aes_pw128.zip", "wb").write(body + central + end)
PY

python3 - <<'PY'
import struct, zlib
data = open("src/readme.txt", "rb").read()
deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
body = deflate.compress(data) + deflate.flush()
extra = b"AB" + struct.pack("<H", 4) + b"\x01\x02\x03\x04"
# FTEXT off, FHCRC 2, FEXTRA 4, FNAME 8, FCOMMENT 16
header = b"\x1f\x8b\x08" + bytes([2 | 4 | 8 | 16]) + struct.pack("<I", 0) + b"\x02\xff"
header += struct.pack("<H", len(extra)) + extra + b"Headers.txt\0" + b"a comment\0"
header += struct.pack("<H", zlib.crc32(header) & 0xFFFF)
trailer = struct.pack("<II", zlib.crc32(data) & 0xFFFFFFFF, len(data) & 0xFFFFFFFF)
open("headers.gz", "wb").write(header + body + trailer)
PY
gzip -t headers.gz
