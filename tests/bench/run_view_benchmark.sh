#!/usr/bin/env bash
# The windowed host's view drawn whole, the build after and the build before in turn, BENCH_RUNS
# rounds (default 3; the build before BENCH_BEFORE_RUNS of them, default all), medians of the whole
# process (wall seconds, peak memory, processor seconds),
# on a virtual X server of its own (tests/e2e/virtual_display.sh, started here when DISPLAY is
# unset), without a window manager:
#   - tests/fixtures/long_sheet.dxf: a billion copies of a short line on an A3 sheet, all in the
#     view the host opens on;
#   - filled_squares.dxf (make_view_drawings.py): 3,000 x 3,000 copies of a filled square 1000 on a
#     side, each covering the view the host opens on.
# The host opens the drawing, and QUIT is typed as soon as its window has the keyboard: the host
# ends once the view was drawn (or ended at its bound) and QUIT was read. A run past
# BENCH_BEFORE_LIMIT seconds (default 600) is stopped. BENCH_CASES, a pattern (grep -E), keeps
# only the cases whose names it matches.
#
#   taskset -c 0,1 tests/bench/run_view_benchmark.sh
#
# QUORLIN_BUILD_DIR: the build measured (default build/); QUORLIN_BASE_BUILD_DIR: the build before
# (default build-base/; when it lacks the host, commit BENCH_BASE_COMMIT, default 0e82ea5, is
# exported into build-base-src/ and built there).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec bash "$root/tests/e2e/virtual_display.sh" bash "$0" "$@"
fi
build=${QUORLIN_BUILD_DIR:-$root/build}
base=${QUORLIN_BASE_BUILD_DIR:-$root/build-base}
base_commit=${BENCH_BASE_COMMIT:-0e82ea5}
runs=${BENCH_RUNS:-3}
before_runs=${BENCH_BEFORE_RUNS:-$runs}
limit=${BENCH_BEFORE_LIMIT:-600}

source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
ensure_builds "$base_commit" build-base-src

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_home
# The windowed host runs only where Qt is not told to run offscreen.
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
/usr/bin/python3 "$root/tests/bench/make_view_drawings.py" "$work" >/dev/null
cp "$root/tests/fixtures/long_sheet.dxf" "$work/long_sheet.dxf"

# one BUILD DRAWING: "wall-seconds peak-KB processor-seconds" of one run, "stopped" past the
# limit, or "failed".
one() {
  /usr/bin/time -f '%e %M %U %S' -o "$work/time" timeout "$limit" "$1/host/app/quorlin-host" "$work/$2" \
    >"$work/out" 2>&1 &
  local runner=$! window="" waited=0
  until window=$(xdotool search --onlyvisible --name '^quorlin-host - ' 2>/dev/null | head -1) &&
    [ -n "$window" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; do
    sleep 0.1
    ((++waited < 600)) || break
  done
  [ -n "$window" ] && xdotool type --delay 20 QUIT && xdotool key Return
  if wait "$runner"; then
    awk '{ print $1, $2, $3 + $4 }' "$work/time"
  elif grep -q 'status 124' "$work/time"; then
    echo stopped
  else
    echo failed
  fi
}

echo "load average before: $(load_average)"
for case in "full view of long_sheet.dxf:long_sheet.dxf" "full view of the filled squares:filled_squares.dxf"; do
  IFS=: read -r name drawing <<<"$case"
  grep -qE "${BENCH_CASES:-.}" <<<"$name" || continue
  : >"$work/after"
  : >"$work/before"
  for ((i = 0; i < runs; i++)); do
    one "$build" "$drawing" >>"$work/after"
    ((i >= before_runs)) || one "$base" "$drawing" >>"$work/before"
  done
  row "$name, after" "$work/after"
  [ ! -s "$work/before" ] || row "$name, before" "$work/before"
done
echo "load average after: $(load_average)"
