#!/usr/bin/env bash
# Arrays of arrays and fields under block arrays (make_nested_arrays.py), BENCH_RUNS rounds
# (default 3), medians of the whole process (wall seconds, peak memory, processor seconds):
#   - command 2 (the generic batch) up to its dialog, Enter traversing the model, on an A3 sheet over
#     32,767 x 32,767 copies of a block of 32,767 x 32,767 copies, and on one over 1,000 x 1,000
#     copies of a block of 1,000 x 1,000 copies: the frame search with its blank-frame check;
#   - command 4 (the frame-type batch) up to its dialog on a title-block frame whose title field lies
#     under 300 x 300 copies of a block of 100 lines, and of 1,000 lines: the fields' reading;
#   - the host loading the drawing and running no command, for each drawing.
#
#   taskset -c 0,1 tests/bench/run_nested_array_benchmark.sh
#
# QUORLIN_BUILD_DIR: the build measured (default build/). With QUORLIN_BASE_BUILD_DIR, that build
# is measured too, as the build before (made from commit BENCH_BASE_COMMIT, default 731a39c, exported
# into build-base-src/, when it lacks the host), each run limited to BENCH_BEFORE_LIMIT seconds
# (default 120) and every run to BENCH_MEMORY_LIMIT kilobytes of address space (default 8 GB).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUORLIN_BUILD_DIR:-$root/build}
base=${QUORLIN_BASE_BUILD_DIR:-}
base_commit=${BENCH_BASE_COMMIT:-731a39c}
runs=${BENCH_RUNS:-3}
limit=${BENCH_BEFORE_LIMIT:-120}
memory=${BENCH_MEMORY_LIMIT:-8000000}

source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
if [ -n "$base" ]; then
  ensure_builds "$base_commit" build-base-src
else
  ensure_build "$root" "$build"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_home
cp "$root/tests/fixtures/frame_batch.tk" "$APPDATA/Zenkor/BPlot_TK.tk"
/usr/bin/python3 "$root/tests/bench/make_nested_arrays.py" "$work" >/dev/null
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 2' >"$work/frames.txt"
printf '%s\n' ZK_RudavUriz_4 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 806 click 2' >"$work/fields.txt"
: >"$work/load.txt"

echo "load average before: $(load_average)"
host_cases "nested 32767, command 2:frames.txt:nested_32767.dxf" "nested 1000, command 2:frames.txt:nested_1000.dxf" \
  "field under 100 lines, command 4:fields.txt:field_100.dxf" \
  "field under 1000 lines, command 4:fields.txt:field_1000.dxf"
echo "load average after: $(load_average)"
