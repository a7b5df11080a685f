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
