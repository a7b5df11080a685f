#!/usr/bin/env bash
# Cross-builds the Windows DLLs qelvanta-c-64.dll (x86_64-w64-mingw32) and qelvanta-c-32.dll
# (i686-w64-mingw32) with Debian's mingw-w64 compilers and runs their tests under Wine.
#   scripts/build-windows.sh            install tools, build dependencies and both DLLs, run the checks
#   scripts/build-windows.sh --deps     only install the tools and cross-build the dependencies
#   scripts/build-windows.sh --no-test  build, do not run anything under Wine
#   QEL_WINDOWS_DISPLAY=:N               run the window tests on that X server instead of a private Xvfb
# Dependencies come from Debian's own source packages (apt-get source), are built into
# build/windows-deps/<triplet> and cached in $QEL_WIN_CACHE (default ~/.cache/qelvanta-windows)
# under a key made of the package versions; a missing cache is rebuilt.
# Idempotent: packages are installed only when missing, built steps are skipped.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
jobs="${QEL_JOBS:-3}"
only_deps=0
run_tests=1
for arg in "$@"; do
  case "$arg" in
    --deps) only_deps=1 ;;
    --no-test) run_tests=0 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# --- tools ------------------------------------------------------------------------------------
# wine32 comes from Debian's i386 packages; the Wine prefix is made only after both halves are in.
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need_update=1
fi
# Source packages from the same archive, suites and key as the binary entry.
src_list=/etc/apt/sources.list.d/debian-src.sources
if [ ! -f "$src_list" ]; then
  sed -n 's/^Types: deb$/Types: deb-src/; /^#/d; p' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$src_list" >/dev/null
  need_update=1
fi
tools=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools binutils-mingw-w64
  libz-mingw-w64-dev
  wine wine64 wine32:i386 libgl1:i386 libgl1-mesa-dri:i386 xvfb xauth
  # X extensions Wine loads when present: display modes (RandR), alpha cursors, input, gamma.
  libxrandr2 libxrandr2:i386 libxcursor1 libxcursor1:i386 libxi6 libxi6:i386 libxxf86vm1 libxxf86vm1:i386
  dpkg-dev autoconf automake libtool autopoint gettext m4 nasm cmake ninja-build pkg-config
  libgtest-dev
)
missing=()
for p in "${tools[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "build-windows: installing ${missing[*]}"
  need_update=1
fi
if [ $need_update -eq 1 ]; then $SUDO apt-get update -qq; fi
if [ ${#missing[@]} -ne 0 ]; then
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- dependencies from Debian's source packages ----------------------------------------------
triplets=(x86_64-w64-mingw32 i686-w64-mingw32)
sources=(libpng1.6 libjpeg-turbo bzip2 xz-utils nettle)
deps_root="$here/build/windows-deps"
cache_root="${QEL_WIN_CACHE:-$HOME/.cache/qelvanta-windows}"
# Bump when the recipe below changes, so a cache of the old recipe is not reused.
recipe=2

source_version() { apt-cache showsrc "$1" | awk '/^Version:/{print $2}' | sort -V | tail -1; }

key="recipe$recipe"
for s in "${sources[@]}"; do key="$key $s=$(source_version "$s")"; done
key="$key zlib=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev) gcc=$(x86_64-w64-mingw32-gcc-posix -dumpfullversion)"
key_hash="$(printf '%s' "$key" | sha256sum | cut -c1-16)"

fetch_sources() {
  local src="$deps_root/src"
  mkdir -p "$src"
  for s in "${sources[@]}"; do
    local v; v="$(source_version "$s")"; v="${v#*:}"
    if [ ! -d "$src/$s-$v" ]; then
      rm -rf "$src/$s-$v.tmp"
      mkdir -p "$src/$s-$v.tmp"
      (cd "$src/$s-$v.tmp" && apt-get source -qq "$s=$(source_version "$s")" >/dev/null)
      local dir; dir="$(find "$src/$s-$v.tmp" -mindepth 1 -maxdepth 1 -type d | head -1)"
      mv "$dir" "$src/$s-$v"
      rm -rf "$src/$s-$v.tmp"
    fi
    eval "src_${s//[-.]/_}=\"$src/$s-$v\""
  done
}

build_deps_for() {
  local t="$1" p="$2" w="$deps_root/work-$1"
  rm -rf "$w" "$p"; mkdir -p "$w" "$p/include" "$p/lib"
  local cc="$t-gcc-posix" conf=(--host="$t" --prefix="$p" --libdir="$p/lib" --disable-shared --enable-static)
  local tc="$here/cmake/mingw-w64-${t%%-*}.cmake"
  export CFLAGS="-O2" CPPFLAGS="-I$p/include" LDFLAGS="-L$p/lib"

  # bzip2: the library's seven files; its header declares them for static linking.
  mkdir -p "$w/bzip2"
  for f in blocksort huffman crctable randtable compress decompress bzlib; do
    "$cc" -O2 -D_FILE_OFFSET_BITS=64 -c "$src_bzip2/$f.c" -o "$w/bzip2/$f.o"
  done
  "$t-ar" rcs "$p/lib/libbz2.a" "$w/bzip2"/*.o
  cp "$src_bzip2/bzlib.h" "$p/include/"

  mkdir -p "$w/png" && (cd "$w/png" && "$src_libpng1_6/configure" -q "${conf[@]}" && make -s -j"$jobs" install) >/dev/null
  mkdir -p "$w/xz" && (cd "$w/xz" && "$src_xz_utils/configure" -q "${conf[@]}" --disable-xz --disable-xzdec \
    --disable-lzmadec --disable-lzmainfo --disable-lzma-links --disable-scripts --disable-doc --disable-nls \
    && make -s -j"$jobs" install) >/dev/null
  mkdir -p "$w/nettle" && (cd "$w/nettle" && "$src_nettle/configure" -q "${conf[@]}" --disable-public-key \
    --disable-openssl --disable-documentation --disable-assembler && make -s -j"$jobs" install) >/dev/null
  cmake -S "$src_libjpeg_turbo" -B "$w/jpeg" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tc" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$p" -DCMAKE_INSTALL_LIBDIR="$p/lib" -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF \
    -DQEL_WINDOWS_PREFIX="$p" >/dev/null
  cmake --build "$w/jpeg" -j"$jobs" >/dev/null && cmake --install "$w/jpeg" >/dev/null
  unset CFLAGS CPPFLAGS LDFLAGS
  rm -rf "$w"
}

# Installed .pc and CMake files name their prefix by absolute path: a tree copied from the cache
# (made in another checkout) is pointed at the place it now has.
relocate_deps() { # <triplet> <prefix>
  local files; files="$(find "$2/lib" \( -name '*.pc' -o -name '*.cmake' \) -type f)"
  [ -z "$files" ] || printf '%s\n' "$files" | xargs sed -i "s#/[^ \"';]*/build/windows-deps/$1#$2#g"
}

deps_ready=0
for t in "${triplets[@]}"; do
  p="$deps_root/$t"
  if [ -f "$p/.key" ] && [ "$(cat "$p/.key")" = "$key" ]; then continue; fi
  c="$cache_root/$key_hash/$t"
  if [ -f "$c/.key" ] && [ "$(cat "$c/.key")" = "$key" ]; then
    echo "build-windows: dependencies for $t from the cache $c"
    rm -rf "$p"; mkdir -p "$deps_root"; cp -a "$c" "$p"
    relocate_deps "$t" "$p"
    continue
  fi
  [ $deps_ready -eq 1 ] || { fetch_sources; deps_ready=1; }
  echo "build-windows: cross-building the dependencies for $t"
  start=$SECONDS
  build_deps_for "$t" "$p"
  printf '%s' "$key" > "$p/.key"
  echo "build-windows: dependencies for $t built in $((SECONDS - start)) s"
  rm -rf "$c"; mkdir -p "$(dirname "$c")"; cp -a "$p" "$c"
done

# GoogleTest from the sources libgtest-dev ships, for the test programs.
gtest_key="googletest=$(dpkg-query -W -f='${Version}' libgtest-dev) gcc=$(x86_64-w64-mingw32-gcc-posix -dumpfullversion)"
for t in "${triplets[@]}"; do
  p="$deps_root/$t"
  if [ -f "$p/.gtest-key" ] && [ "$(cat "$p/.gtest-key")" = "$gtest_key" ]; then continue; fi
  echo "build-windows: cross-building GoogleTest for $t"
  w="$deps_root/work-gtest-$t"
  rm -rf "$w"
  cmake -S /usr/src/googletest -B "$w" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-${t%%-*}.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$p" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_GMOCK=ON \
    -DQEL_WINDOWS_PREFIX="$p" >/dev/null
  cmake --build "$w" -j"$jobs" >/dev/null && cmake --install "$w" >/dev/null
  rm -rf "$w"
  printf '%s' "$gtest_key" > "$p/.gtest-key"
done
[ $only_deps -eq 1 ] && exit 0

# --- the DLLs -----------------------------------------------------------------------------------
build_dir() { case "$1" in x86_64-*) echo "$here/build/windows-64" ;; *) echo "$here/build/windows-32" ;; esac; }
for t in "${triplets[@]}"; do
  dir="$(build_dir "$t")"
  start=$SECONDS
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-${t%%-*}.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DQEL_WERROR=ON -DQEL_TESTS=ON >/dev/null
  cmake --build "$dir" -j"$jobs"
  echo "build-windows: $(ls "$dir"/bin/qelvanta-c-*.dll) built in $((SECONDS - start)) s"
done
[ $run_tests -eq 1 ] || exit 0

# --- checks under Wine ---------------------------------------------------------------------------
# One prefix for both widths, made after wine64 and wine32 are both installed; its first start
# takes several seconds, so it is started once before the tests.
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$here/build/wine-prefix}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# Without a window manager on the X server, Wine would wait two seconds at each window's end for
# one to withdraw it; unmanaged windows end at once.
if [ ! -f "$WINEPREFIX/.qel-unmanaged" ]; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.qel-unmanaged"
fi
# Wine shows the Windows device's windows on a private X server of this run.
if [ -z "${QEL_WINDOWS_DISPLAY:-}" ]; then
  display_file="$here/build/windows-xvfb-display"
  rm -f "$display_file"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$display_file")"
else
  export DISPLAY="$QEL_WINDOWS_DISPLAY"
fi
status=0
for t in "${triplets[@]}"; do
  (cd "$(build_dir "$t")" && ctest --output-on-failure -j"$jobs" --timeout 600) || status=1
done
exit $status
