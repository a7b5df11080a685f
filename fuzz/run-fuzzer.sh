#!/usr/bin/env bash
# Runs one libFuzzer harness from a QEL_FUZZ build for a while.
# Usage: fuzz/run-fuzzer.sh BUILD_DIR NAME SECONDS [libFuzzer options...]
# The seed corpus is copied into a private temporary folder, which also takes new inputs and any
# crash files; inputs may grow quickly up to 64 KB, so that depth and size caps are reached. The
# folder is removed after a clean run and kept (its name printed) after a finding.
set -euo pipefail
build="$(cd "$1" && pwd)" name="$2" seconds="$3"
shift 3
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/qelfuzz-$name.XXXXXX")"
mkdir "$work/corpus"
cp -r "$here/corpus/$name/." "$work/corpus/" 2>/dev/null || true
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
(cd "$work" && "$build/fuzz/fuzz_$name" -max_len=65536 -len_control=20 -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
	-print_final_stats=1 -artifact_prefix="$work/" "$@" corpus) >"$work/log" 2>&1 || status=$?
grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+.*DONE" "$work/log" || true
if [ "$status" = 0 ] && ! ls "$work" | grep -qE "^(crash|leak|timeout|oom)-"; then
	echo "exit 0, no findings"
	rm -rf "$work"
else
	ls "$work" | grep -E "^(crash|leak|timeout|oom|slow-unit)-" | sed "s|^|$work/|" || true
	echo "exit $status, log $work/log"
fi
