#!/usr/bin/env bash
# Installs the Debian packages the engine needs to build and test.
# Idempotent: only packages that are missing are installed.
#   scripts/install-deps.sh          build and test dependencies
#   scripts/install-deps.sh --bench  also the peer libraries the benchmarks compare against
#   scripts/install-deps.sh --fixtures  also the tools that regenerate test fixtures
#   scripts/install-deps.sh --font   also what tools/font/makeDefaultFont.py needs to redraw the
#                                    built-in GUI font (the build uses the committed image)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libbz2-dev liblzma-dev nettle-dev
  libx11-dev libxrandr-dev libxxf86vm-dev libxcursor-dev libxtst-dev libgl-dev libglx-dev
  libgl1-mesa-dri libglx-mesa0 xvfb xauth xdotool x11-utils
  clang libclang-rt-14-dev
  g++-multilib
  libxml2-utils locales python3-pil
  python3-pytest python3-setuptools python3-pip python3-wheel
  assimp-utils python3-collada
)
for arg in "$@"; do
  case "$arg" in
    --bench) packages+=(libbenchmark-dev libexpat1-dev libpugixml-dev libstb-dev libassimp-dev
                        libtinyobjloader-dev libmeshoptimizer-dev libzip-dev valgrind zip) ;;
    --font) packages+=(python3-pil fonts-dejavu-core) ;;
    --fixtures) packages+=(imagemagick python3-pil netpbm zip p7zip-full libjpeg-turbo-progs python3-cryptography
                           assimp-utils python3-collada) ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
