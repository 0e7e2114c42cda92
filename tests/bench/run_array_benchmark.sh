#!/usr/bin/env bash
# Block arrays (make_arrays.py), the build after and the build before in turn, BENCH_RUNS rounds
# (default 3), medians of the whole process (wall seconds, peak memory, processor seconds):
#   - a pick on one copy (LIST) of the array of 60 x 60 copies of a 1,000-line block, and the same
#     pick on the same picture made of 3,600 plain block references;
#   - a plot to PDF of an A3 sheet holding 32,767 x 32,767 copies of a block whose line does not
#     plot (the build before gets BENCH_BEFORE_LIMIT seconds, default 120);
#   - a plot to PDF of an A3 sheet holding 3,000 x 3,000 copies of a text of 60 letters in one
#     place (each build gets BENCH_MEMORY_LIMIT kilobytes of address space, default 8 GB);
#   - plots to PDF of the A3 sheet of drawings made to defeat the walk's narrowing: short lines in a
#     tilted plane, a line and an XLINE beside the sheet, a tree of 10^8 hidden lines, 100 x 100
#     copies of a tree of 10^5, copies of a square of lines, of a square drawn as one closed
#     polyline and of a circle overlapping the sheet inside them; and a pick (LIST) inside each,
#     where nothing is drawn;
#   - a plot to PDF of an A3 sheet whose every copy is visited and draws nothing, until the walk's
#     bound;
#   - plots of A3 sheets holding 3,000 x 3,000 copies, in one place, of a 512 x 512 picture and of a
#     solid hatch, and of a sheet of 3,000,000 short lines, each to the PDF with layers and to a
#     plain PDF (the example plotter with Include_Layer FALSE), each run told whole or cut (its
#     page at its memory bound).
# BENCH_CASES, a pattern (grep -E), keeps only the cases whose names it matches.
#
#   taskset -c 0,1 tests/bench/run_array_benchmark.sh
#
# QUORLIN_BUILD_DIR: the build measured (default build/); QUORLIN_BASE_BUILD_DIR: the build before
# (default build-base/; when it lacks the host, commit BENCH_BASE_COMMIT, default f7da759, is
# exported into build-base-src/ and built there).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
bench_before_after f7da759 3 120 8000000
/usr/bin/python3 "$root/tests/bench/make_arrays.py" "$work" >/dev/null
printf 'LIST\n30.45,30.45\n\n' >"$work/pick.txt"
printf 'LIST\n200,150\n\n' >"$work/pick_inside.txt"
printf -- '-plot\ny\nModel\nQuorlin_PDF.pc3\nISO_A3_(420.00_x_297.00_MM)\nM\nL\nN\nW\n0,0\n420,297\n' >"$work/plot.txt"
printf -- 'F\nC\nY\n\nY\nA\n%s/sheet.pdf\nN\nY\n' "$work" >>"$work/plot.txt"
sed 's/value=TRUE/value=FALSE/' "$work/plotters/Quorlin_PDF.pc3" >"$work/plotters/Quorlin_PDF_Plain.pc3"
sed 's/Quorlin_PDF.pc3/Quorlin_PDF_Plain.pc3/' "$work/plot.txt" >"$work/plain.txt"

# one BUILD SCRIPT DRAWING SECONDS: the figures of one run (run_figures; cut: the page stopped at
# its memory bound; failed also when a plot wrote no PDF).
cut_lines='所占内存已达上限'
one() {
  rm -f "$work/sheet.pdf"
  host_run "$@"
  if [ "$run_ended" != killed ] && [[ "$2" != "$work"/pick*.txt ]] && [ ! -s "$work/sheet.pdf" ]; then
    run_ended=failed
  fi
  run_figures
}

echo "load average before: $(load_average)"
run_cases "pick array:pick.txt:picks_array.dxf" "pick references:pick.txt:picks_references.dxf" \
  "plot unseen array:plot.txt:unseen_array.dxf" "plot text array:plot.txt:text_array.dxf" \
  "plot tilted lines:plot.txt:tilted_lines.dxf" "plot xline array:plot.txt:xline_array.dxf" \
  "plot hidden tree:plot.txt:hidden_tree.dxf" "plot hidden tree array:plot.txt:hidden_tree_array.dxf" \
  "plot overlapping squares:plot.txt:overlapping_squares.dxf" \
  "pick inside overlapping squares:pick_inside.txt:overlapping_squares.dxf" \
  "plot overlapping polylines:plot.txt:overlapping_polylines.dxf" \
  "pick inside overlapping polylines:pick_inside.txt:overlapping_polylines.dxf" \
  "plot overlapping circles:plot.txt:overlapping_circles.dxf" \
  "pick inside overlapping circles:pick_inside.txt:overlapping_circles.dxf" \
  "plot bound array:plot.txt:bound_array.dxf" \
  "plot image array:plot.txt:image_array.dxf" "plot image array, plain PDF:plain.txt:image_array.dxf" \
  "plot hatch array:plot.txt:hatch_array.dxf" "plot hatch array, plain PDF:plain.txt:hatch_array.dxf" \
  "plot 3,000,000 lines:plot.txt:lines_page.dxf" "plot 3,000,000 lines, plain PDF:plain.txt:lines_page.dxf"
echo "load average after: $(load_average)"
