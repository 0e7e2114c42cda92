#!/usr/bin/env bash
# Hatches whose drawing cost grows with them (make_costly_hatches.py), the build after and the build
# before in turn, BENCH_RUNS rounds (default 1): "-plot" of the A3 sheet to PDF (the example
# plotter) of each drawing, medians of the whole process (wall seconds, peak memory, processor
# seconds) and how each run ended (its page cut at a bound, or whole).
# The build before gets BENCH_BEFORE_LIMIT seconds (default 90), every run BENCH_MEMORY_LIMIT
# kilobytes of address space (default 8 GB). BENCH_CASES, a pattern (grep -E), keeps only the cases
# whose names it matches.
#
#   QUORLIN_BASE_BUILD_DIR=/path/to/build-before tests/bench/run_hatch_benchmark.sh
#
# QUORLIN_BUILD_DIR: the build measured (default build/); QUORLIN_BASE_BUILD_DIR: the build before
# (default build-base/; when it lacks the host, commit BENCH_BASE_COMMIT, default f3c4fbe, is
# exported into build-base-src/ and built there).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
bench_before_after f3c4fbe 1 90 8000000
/usr/bin/python3 "$root/tests/bench/make_costly_hatches.py" "$work" >/dev/null
printf -- '-plot\ny\nModel\nQuorlin_PDF.pc3\nISO_A3_(420.00_x_297.00_MM)\nM\nL\nN\nW\n0,0\n420,297\n' >"$work/plot.txt"
printf -- 'F\nC\nY\n\nY\nA\n%s/sheet.pdf\nN\nY\n' "$work" >>"$work/plot.txt"

# A run is cut when it told a bound.
cut_lines='已达上限'

echo "load average before: $(load_average)"
run_cases "plot gap pattern:plot.txt:gap_pattern.dxf" "plot wide gap pattern:plot.txt:wide_gap_pattern.dxf" \
  "plot long dashes:plot.txt:long_dashes.dxf" "plot 12000 islands:plot.txt:many_islands.dxf" \
  "plot 500 rings round:plot.txt:rings_round.dxf" "plot 2000 ordinary hatches:plot.txt:ordinary_hatches.dxf"
echo "load average after: $(load_average)"
