#!/usr/bin/env bash
# Long field texts in dialog 806 (make_long_fields.py), BENCH_RUNS rounds (default 3), medians of
# the whole process (wall seconds, peak memory, processor seconds): command 4 (the frame-type
# batch) up to its dialog, the dialog painted into a PNG as it shows, then cancelled, on a title of
# 10,000 letters and on an empty title field under 600 x 600 copies of a one-letter text; and the
# host loading each drawing with no command.
#
#   taskset -c 0,1 tests/bench/run_long_field_benchmark.sh
#
# QUORLIN_BUILD_DIR: the build measured (default build/, its host and plug-in built first). With
# QUORLIN_BASE_BUILD_DIR, the build there is measured too as the build before, as it stands (it is
# not built), each of its runs stopped at BENCH_BEFORE_LIMIT seconds (default 120).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUORLIN_BUILD_DIR:-$root/build}
base=${QUORLIN_BASE_BUILD_DIR:-}
runs=${BENCH_RUNS:-3}
limit=${BENCH_BEFORE_LIMIT:-120}

source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
ensure_build "$root" "$build"
if [ -n "$base" ] && { [ ! -x "$base/host/app/quorlin-host" ] || [ ! -f "$base/Quorlin.so" ]; }; then
  echo "no host and plug-in in $base" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_home
cp "$root/tests/fixtures/frame_batch.tk" "$APPDATA/Zenkor/BPlot_TK.tk"
/usr/bin/python3 "$root/tests/bench/make_long_fields.py" "$work" >/dev/null
printf '%s\n' ZK_RudavUriz_4 '' '::dialog 605 key Enter' '::move 0,0' "::dialog 806 png $work/dialog.png" \
  '::dialog 806 click 2' >"$work/dialog.txt"
: >"$work/load.txt"

echo "load average before: $(load_average)"
host_cases "title of 10,000 letters:dialog.txt:title_10000.dxf" \
  "title under 600 x 600 copies of a letter:dialog.txt:title_array.dxf"
echo "load average after: $(load_average)"
