#!/usr/bin/env bash
# Sets up, builds (Release) and runs the viewer on its built-in scene: headless into a PNG file,
# then, when a display is there, in a window (close it with Escape or Q).
# Arguments are passed to the windowed viewer (for example a mesh file).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQEL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target qel-view
picture="$root/build/qel-view.png"
"$build/examples/qel-view" --device console --driver tavrine --size 640x480 --frames 1 --screenshot "$picture" </dev/null
echo "The built-in scene is in $picture"
if [ -n "${DISPLAY:-}" ]; then
  "$build/examples/qel-view" --device x11 "$@"
fi
