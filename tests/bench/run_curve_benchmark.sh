#!/usr/bin/env bash
# Drawings whose curves cost much work inside one entity's drawing (make_curve_costs.py), the
# build after and the build before in turn, BENCH_RUNS rounds (default 1), medians of the whole
# process as /usr/bin/time gives them (wall seconds, peak memory, processor seconds: user and
# system) and how each run ended (its page cut at a bound it told, or whole):
#   - "-plot" of the A3 sheet to PDF (the example plotter) of the spline alone, of its array and of
#     the dash array, and of the layouts CLIPPED and ORDINARY at 1:1;
#   - a pick (LIST) inside the sheet of the spline alone and of its array.
# The build before gets BENCH_BEFORE_LIMIT seconds (default 90), every run BENCH_MEMORY_LIMIT
# kilobytes of address space (default 8 GB). BENCH_CASES, a pattern (grep -E), keeps only the cases
# whose names it matches.
#
#   QUORLIN_BASE_BUILD_DIR=/path/to/build-before tests/bench/run_curve_benchmark.sh
#
# QUORLIN_BUILD_DIR: the build measured (default build/); QUORLIN_BASE_BUILD_DIR: the build before
# (default build-base/; when it lacks the host, commit BENCH_BASE_COMMIT, default dd1ab32, is
# exported into build-base-src/ and built there).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
bench_before_after dd1ab32 1 90 8000000
/usr/bin/python3 "$root/tests/bench/make_curve_costs.py" "$work" >/dev/null
plot_script() { # LAYOUT: the "-plot" answers for the A3 window of the layout to $work/sheet.pdf
  printf -- '-plot\ny\n%s\nQuorlin_PDF.pc3\nISO_A3_(420.00_x_297.00_MM)\nM\nL\nN\nW\n0,0\n420,297\n' "$1"
  if [ "$1" = Model ]; then
    printf -- 'F\nC\nY\n\nY\nA\n'
  else
    printf -- '1:1\nC\nY\n\nY\nN\nN\nN\n'
  fi
  printf '%s/sheet.pdf\nN\nY\n' "$work"
}
plot_script Model >"$work/plot.txt"
plot_script CLIPPED >"$work/clipped.txt"
plot_script ORDINARY >"$work/ordinary.txt"
printf 'LIST\n100,160\n\n' >"$work/pick.txt"

# A run is cut when it told a bound.
cut_lines='已达上限'

echo "load average before: $(load_average)"
run_cases "plot, spline alone:plot.txt:spline_zigzag.dxf" "pick, spline alone:pick.txt:spline_zigzag.dxf" \
  "plot, spline array:plot.txt:spline_array.dxf" "pick, spline array:pick.txt:spline_array.dxf" \
  "plot, dash array:plot.txt:dash_array.dxf" "plot, 20,000-vertex clipped viewport:clipped.txt:clipped_viewport.dxf" \
  "plot, ordinary layout:ordinary.txt:ordinary_layout.dxf"
echo "load average after: $(load_average)"
