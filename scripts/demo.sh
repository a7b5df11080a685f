#!/usr/bin/env bash
# Sets up, builds (Release) and runs the demo host.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQEL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target qel-demo
"$build/examples/qel-demo" "$@"
