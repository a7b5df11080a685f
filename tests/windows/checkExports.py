#!/usr/bin/env python3
"""Checks that a DLL's export table holds exactly the names of the generated export list.

usage: checkExports.py OBJDUMP DLL EXPORT-LIST"""
import subprocess
import sys


def dll_exports(objdump, dll):
    text = subprocess.run([objdump, "-p", dll], check=True, capture_output=True, text=True).stdout
    names, inside = set(), False
    for line in text.splitlines():
        if line.startswith("[Ordinal/Name Pointer] Table"):
            inside = True
            continue
        if inside:
            line = line.strip()
            if not line.startswith("["):
                break
            names.add(line.split("]", 1)[1].strip())
    return names


def main():
    objdump, dll, listing = sys.argv[1:4]
    exported = dll_exports(objdump, dll)
    with open(listing, encoding="utf-8") as f:
        wanted = {line.strip() for line in f if line.strip()}
    missing, extra = sorted(wanted - exported), sorted(exported - wanted)
    for name in missing:
        print("missing export:", name)
    for name in extra:
        print("unexpected export:", name)
    print(f"{dll}: {len(exported)} exports, {len(wanted)} listed")
    return 1 if missing or extra else 0


if __name__ == "__main__":
    sys.exit(main())
