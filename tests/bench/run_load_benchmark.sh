#!/usr/bin/env bash
# Loads a generated drawing of 200,000 entities with the host (quorlin-host --info) and with ezdxf
# (ezdxf.readfile, which reads the file as the host does) and prints wall time and peak memory
# (maximum resident set size) of each.
# The host is built first (build/ or $QUORLIN_BUILD_DIR); the drawing goes to build/bench/big.dxf.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUORLIN_BUILD_DIR:-$root/build}
big=$build/bench/big.dxf
host=$build/host/app/quorlin-host
runs=${BENCH_RUNS:-3}

[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 1; }
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target quorlin-host >/dev/null
[ -f "$big" ] || /usr/bin/python3 "$root/tests/bench/make_big.py" "$big"

# measure LABEL COMMAND...: prints the best wall time (s) and the peak memory (MB) of $runs runs;
# leaves the time in $seconds_best.
measure() {
  local label=$1 best="" peak=0 log seconds kb
  shift
  log=$(mktemp)
  for ((i = 0; i < runs; i++)); do
    /usr/bin/time -v -o "$log" "$@" >/dev/null
    read -r seconds kb < <(awk -F': ' '
      /Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (k = 1; k <= n; k++) s = s * 60 + p[k] }
      /Maximum resident set size/ { m = $2 }
      END { print s, m }' "$log")
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
    if ((kb > peak)); then peak=$kb; fi
  done
  rm -f "$log"
  printf '%-28s %10.2f %14.0f\n' "$label" "$best" "$((peak / 1024))"
  seconds_best=$best
}

echo "drawing: $big ($(du -m "$big" | cut -f1) MB), best of $runs runs"
printf '%-28s %10s %14s\n' "program" "time (s)" "peak RSS (MB)"
measure "quorlin-host --info" "$host" --info "$big"
host_seconds=$seconds_best
measure "ezdxf.readfile" /usr/bin/python3 -c 'import sys, ezdxf; ezdxf.readfile(sys.argv[1])' "$big"
awk -v h="$host_seconds" -v e="$seconds_best" 'BEGIN { printf "host is %.1f times faster\n", e / h }'
