#!/usr/bin/env bash
# Runs every fuzz target fuzz_NAME in TARGETS for FUZZ_SECONDS (default 20) over a copy of its seed
# corpus CORPORA/NAME, side by side: as many at once as there are cores, or FUZZ_JOBS. The targets
# FUZZ_LONG_TARGETS names (NAME ..., space-separated) run FUZZ_LONG_SECONDS (default three times
# FUZZ_SECONDS) and start first, so that the short ones fill the other cores meanwhile. Each
# target's log is shown when it fails; the run fails when any target failed.
# Usage: run-fuzzers.sh TARGETS CORPORA
set -euo pipefail
targets=$1 corpora=$2
seconds=${FUZZ_SECONDS:-20}
long_seconds=${FUZZ_LONG_SECONDS:-$((3 * seconds))}
read -r -a long_names <<<"${FUZZ_LONG_TARGETS:-}"
jobs=${FUZZ_JOBS:-${QUORLIN_JOBS:-$(nproc)}}
runs=$(mktemp -d)
trap 'rm -rf "$runs"' EXIT

# Runs one target over its corpus copy for the time given; its log and exit status go to the run's
# folder.
fuzz_one() {
  local target=$1 name=$2 time=$3
  local corpus=$corpora/${name#fuzz_} work=$runs/$name
  mkdir "$work"
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  local status=0
  "$target" -max_total_time="$time" -rss_limit_mb=2048 -print_final_stats=0 "$work" 2>"$work.log" || status=$?
  echo "$status" >"$work.status"
}

# The long targets first, then the others, each once.
order=()
for name in "${long_names[@]}"; do
  order+=("$targets/fuzz_$name")
done
for target in "$targets"/fuzz_*; do
  [[ " ${long_names[*]} " == *" ${target##*/fuzz_} "* ]] || order+=("$target")
done

names=()
for target in "${order[@]}"; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  while (($(jobs -rp | wc -l) >= jobs)); do
    wait -n || true
  done
  names+=("$(basename "$target")")
  time=$seconds
  [[ " ${long_names[*]} " == *" ${names[-1]#fuzz_} "* ]] && time=$long_seconds
  echo "fuzzing ${names[-1]} for ${time}s"
  fuzz_one "$target" "${names[-1]}" "$time" &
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
