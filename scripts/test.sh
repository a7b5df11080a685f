#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite twice: with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer (Debug), then in a Release build, so a test that
# passes only under the sanitizers' allocator is caught.
# Usage: scripts/test.sh [ctest arguments...]
#   QEL_TEST_BUILD      folder of the sanitizer build (default build/test); the Release build
#                       goes beside it with the suffix -release
#   QEL_TEST_MODES      which suites to run: "sanitize release" (default), or one of them; "windows"
#                       cross-builds both Windows DLLs and runs their suites under Wine
#                       (scripts/build-windows.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${QEL_TEST_BUILD:-$root/build/test}"
modes="${QEL_TEST_MODES:-sanitize release}"
jobs="$(nproc)"

run_suite() { # <build folder> <cmake options...>
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja -DQEL_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600 "${ctest_args[@]}")
}

ctest_args=("$@")
for mode in $modes; do
  case "$mode" in
    sanitize)
      echo "== test suite: Debug with sanitizers ($build)"
      ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}" \
      UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
        run_suite "$build" -DCMAKE_BUILD_TYPE=Debug -DQEL_SANITIZE=ON ;;
    release)
      echo "== test suite: Release (${build}-release)"
      run_suite "${build}-release" -DCMAKE_BUILD_TYPE=Release -DQEL_SANITIZE=OFF ;;
    windows)
      echo "== test suite: Windows DLLs under Wine (build/windows-64, build/windows-32)"
      QEL_JOBS="$jobs" "$root/scripts/build-windows.sh" ;;
    *) echo "unknown test mode: $mode" >&2; exit 2 ;;
  esac
done
