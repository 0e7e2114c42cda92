#!/usr/bin/env bash
# Drawings whose entities cost much work inside one draw (make_counted_draws.py), the build after
# and the build before in turn, BENCH_RUNS rounds (default 1), medians of the whole process (wall
# seconds, peak memory, processor seconds) and how each run ended (cut: it told a bound; whole):
#   - "-plot" of the A3 sheet to PDF (the example plotter) of the dimension over arrays of nothing
#     and of the array of dimensions;
#   - command 2 (the generic batch), Enter traversing the model, OK in its dialog: the plot of the
#     sheets it finds in the array of closed splines;
#   - "-plot" of the A3 sheet to PNG (the example plotter, 1680 x 1188) of the picture array.
# The build before gets BENCH_BEFORE_LIMIT seconds (default 90), every run BENCH_MEMORY_LIMIT
# kilobytes of address space (default 4 GB). BENCH_CASES, a pattern (grep -E), keeps only the cases
# whose names it matches.
#
#   QUORLIN_BASE_BUILD_DIR=/path/to/build-before taskset -c 0 tests/bench/run_counted_draws_benchmark.sh
#
# QUORLIN_BUILD_DIR: the build measured (default build/); QUORLIN_BASE_BUILD_DIR: the build before
# (default build-base/; when it lacks the host, commit BENCH_BASE_COMMIT, default dd1ab32, is
# exported into build-base-src/ and built there).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
bench_before_after dd1ab32 1 90 4000000
/usr/bin/python3 "$root/tests/bench/make_counted_draws.py" "$work" >/dev/null
plot_script() { # DEVICE MEDIUM FILE
  printf -- '-plot\ny\nModel\n%s\n%s\nM\nL\nN\nW\n0,0\n420,297\n' "$1" "$2"
  printf -- 'F\nC\nY\n\nY\nA\n%s/%s\nN\nY\n' "$work" "$3"
}
plot_script Quorlin_PDF.pc3 'ISO_A3_(420.00_x_297.00_MM)' sheet.pdf >"$work/plot.txt"
plot_script Quorlin_PNG.pc3 A3_1680x1188 sheet.png >"$work/png.txt"
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 1' '::msgbox OK' >"$work/frames.txt"

# A run is cut when it told a bound; command 2 runs with the plug-in.
cut_lines='已达上限|未能逐'
plugin_scripts='/frames\.txt$'

echo "load average before: $(load_average)"
run_cases "plot, dimension over arrays of nothing:plot.txt:dimension_over_nothing.dxf" \
  "plot, dimension array:plot.txt:dimension_array.dxf" \
  "command 2 and its plot, spline ring:frames.txt:spline_ring.dxf" \
  "PNG, picture array:png.txt:picture_array.dxf"
echo "load average after: $(load_average)"
