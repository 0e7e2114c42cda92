#!/usr/bin/env bash
# Drawings made to cost every walk much work (make_work_bounds.py), the build after and the build
# before in turn, BENCH_RUNS rounds (default 1), medians of the whole process (wall seconds, peak
# memory, processor seconds) and how each run ended (its page cut at the work bound, or whole):
#   - "-plot" of the A3 sheet to PDF (the example plotter) of each sheet;
#   - a pick (LIST) inside the sheet of each sheet made of arrays;
#   - a crossing (LIST C) of the sheet over 1,000 arrays;
#   - command 2 (the generic batch) up to its dialog, Enter traversing the model, on the 1,000
#     arrays and beside the 20 references to the tree of blocks;
#   - ZOOM E on the tree of blocks.
# The build before gets BENCH_BEFORE_LIMIT seconds (default 120), every run BENCH_MEMORY_LIMIT
# kilobytes of address space (default 8 GB). BENCH_CASES, a pattern (grep -E), keeps only the cases
# whose names it matches.
#
#   taskset -c 0,1 tests/bench/run_work_bound_benchmark.sh
#
# QUORLIN_BUILD_DIR: the build measured (default build/); QUORLIN_BASE_BUILD_DIR: the build before
# (default build-base/; when it lacks the host, commit BENCH_BASE_COMMIT, default 0e82ea5, is
# exported into build-base-src/ and built there).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
bench_before_after 0e82ea5 1 120 8000000
/usr/bin/python3 "$root/tests/bench/make_work_bounds.py" "$work" >/dev/null
printf -- '-plot\ny\nModel\nQuorlin_PDF.pc3\nISO_A3_(420.00_x_297.00_MM)\nM\nL\nN\nW\n0,0\n420,297\n' >"$work/plot.txt"
printf -- 'F\nC\nY\n\nY\nA\n%s/sheet.pdf\nN\nY\n' "$work" >>"$work/plot.txt"
printf 'LIST\n100,160\n\n' >"$work/pick.txt"
printf 'LIST\nC\n50,50\n150,150\n\n' >"$work/crossing.txt"
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 2' >"$work/frames.txt"
printf 'ZOOM\nE\n' >"$work/zoom.txt"

# A run is cut when it told a work bound; command 2 runs with the plug-in.
cut_lines='工作量已达上限|已达上限（200000000 次）|未能逐'
plugin_scripts='/frames\.txt$'

echo "load average before: $(load_average)"
run_cases "plot zigzag ring:plot.txt:zigzag_ring.dxf" "pick zigzag ring:pick.txt:zigzag_ring.dxf" \
  "plot hatched ring:plot.txt:hatched_ring.dxf" "pick hatched ring:pick.txt:hatched_ring.dxf" \
  "plot nested squares:plot.txt:nested_squares.dxf" "pick nested squares:pick.txt:nested_squares.dxf" \
  "plot spline ring:plot.txt:spline_ring.dxf" "pick spline ring:pick.txt:spline_ring.dxf" \
  "plot blank text:plot.txt:blank_text.dxf" "plot hidden half:plot.txt:hidden_half.dxf" \
  "crossing of 1000 arrays:crossing.txt:many_arrays.dxf" "command 2, 1000 arrays:frames.txt:many_arrays.dxf" \
  "zoom E, cyclic tree:zoom.txt:cyclic_tree.dxf" "command 2, cyclic tree:frames.txt:cyclic_tree.dxf"
echo "load average after: $(load_average)"
