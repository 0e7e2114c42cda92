#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly (FUZZ_SECONDS, default 20), side
# by side, as many at once as there are cores (FUZZ_JOBS). Fails when any target finds a crash.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORLIN_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-20}
jobs=${FUZZ_JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORLIN_TESTS=OFF -DQUORLIN_FUZZ=ON ${QUORLIN_DEBUG_INFO:+-DQUORLIN_DEBUG_INFO=$QUORLIN_DEBUG_INFO} >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target quorlin_fuzzers

runs=$(mktemp -d)
trap 'rm -rf "$runs"' EXIT

# Runs one target over a copy of its seed corpus; its log and exit status go to the run's folder.
fuzz_one() {
  local target=$1 name
  name=$(basename "$target")
  local corpus="$root/tests/fuzz/corpus/${name#fuzz_}" work="$runs/$name"
  mkdir "$work"
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  local status=0
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$work" 2>"$work.log" || status=$?
  echo "$status" >"$work.status"
}

names=()
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  while (($(jobs -rp | wc -l) >= jobs)); do
    wait -n || true
  done
  names+=("$(basename "$target")")
  echo "fuzzing ${names[-1]} for ${seconds}s"
  fuzz_one "$target" &
done
wait

failed=0
for name in "${names[@]}"; do
  [ "$(cat "$runs/$name.status" 2>/dev/null)" = 0 ] && continue
  failed=1
  echo "$name failed:"
  tail -n 60 "$runs/$name.log" 2>/dev/null || true
done
((failed == 0)) || exit 1
echo "fuzz targets: no crash found"
