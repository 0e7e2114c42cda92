#!/usr/bin/env bash
# ZOOM E on the eight-level fan-out drawing (make_fanout.py: eight block definitions, each of the
# first seven holding ten references to the next, 10^8 lines in 8 KB): the command alone, timed
# inside the process by `::elapsed` script lines around it, and the whole process (wall seconds,
# peak memory), the build after and the build before in turn, BENCH_RUNS rounds (default 5),
# medians. The build before gets BENCH_BEFORE_LIMIT seconds (default 300) per run.
#
#   taskset -c 0,1 tests/bench/run_fanout_benchmark.sh
#
# QUORLIN_BUILD_DIR: the build measured (default build/); QUORLIN_BASE_BUILD_DIR: the build before
# (default build-base/; when it lacks the host, commit BENCH_BASE_COMMIT, default 3e6f036, is
# exported into build-base-src/ and built there).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUORLIN_BUILD_DIR:-$root/build}
base=${QUORLIN_BASE_BUILD_DIR:-$root/build-base}
base_commit=${BENCH_BASE_COMMIT:-3e6f036}
runs=${BENCH_RUNS:-5}
limit=${BENCH_BEFORE_LIMIT:-300}
python=/usr/bin/python3

source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
ensure_builds "$base_commit" build-base-src

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_home
drawing=$work/fanout.dxf
"$python" "$root/tests/bench/make_fanout.py" "$drawing" >/dev/null
printf '%s\n' '::elapsed' ZOOM E '::elapsed' >"$work/zoom.txt"

# one DIR: "command-seconds wall-seconds peak-KB" of one run, or "stopped" past the limit.
one() {
  local out
  if out=$(timeout "$limit" /usr/bin/time -f '%e %M' -o "$work/time" \
    "$1/host/app/quorlin-host" --console --script "$work/zoom.txt" "$drawing" 2>/dev/null); then
    echo "$(awk '/^::elapsed / { t[++n] = $2 } END { print t[2] - t[1] }' <<<"$out") $(cat "$work/time")"
  else
    echo stopped
  fi
}
: >"$work/after"
: >"$work/before"
avg=$(load_average)
for ((i = 0; i < runs; i++)); do
  one "$build" >>"$work/after"
  one "$base" >>"$work/before"
done
describe() { grep -m1 CMAKE_BUILD_TYPE: "$1/CMakeCache.txt" 2>/dev/null | cut -d= -f2; }
echo "After: $(describe "$build"), $(git -C "$root" describe --always --dirty 2>/dev/null || echo unknown);" \
  "before: $(describe "$base"), $base_commit; $(nproc) processors, CPUs allowed" \
  "$(taskset -pc $$ 2>/dev/null | awk -F': ' '{ print $2 }'); medians of $runs rounds; $(date -u '+%F %H:%M') UTC"
echo
echo "| ZOOM E on fanout.dxf (10^8 lines) | after | before | load average |"
echo "|---|---:|---:|---:|"
row() { # row LABEL COLUMN SCALE FORMAT
  local a b
  a=$(grep -v stopped "$work/after" | column /dev/stdin "$2" | median)
  if grep -q stopped "$work/before"; then
    b="stopped at $limit s"
  else
    b=$(column "$work/before" "$2" | median | awk -v s="$3" -v f="$4" '{ printf f, $1 / s }')
  fi
  printf "| %s | %s | %s | %s |\n" "$1" "$(awk -v v="$a" -v s="$3" -v f="$4" 'BEGIN { printf f, v / s }')" "$b" "$avg"
}
row "the command, between elapsed lines (s)" 1 1 "%.3f"
row "the whole process, wall (s)" 2 1 "%.2f"
row "peak memory (MB)" 3 1024 "%.0f"
