#!/usr/bin/env bash
# Drawings whose one entity costs much work inside its own draw (tests/fixtures/make_costly_sheets.py,
# at the sizes the generator writes), measured with the host program and the plug-in given, one run
# at a time on one processor (BENCH_CPU, default 0), each run given BENCH_MEMORY_LIMIT kilobytes of
# address space (default 4 GB) and killed at BENCH_SECONDS (default 90): processor time (user and
# system), peak memory (resident) and how the run ended (cut: it told a work bound; whole; killed at
# the time limit; failed: out of memory or the script did not run to its end):
#   - "-plot" of the A3 sheet to PDF (the example plotter) of each sheet, the layout of a layout's
#     sheet; to PNG (the example PNG plotter, 1680 x 1188) for the picture copies and the hatch of
#     470,000 dashes; to PLT (tests/fixtures/plot's Z_PLT plotter, glyphs as outlines) for the texts
#     of the clipped viewport and the Chinese text array;
#   - a pick (LIST) on the degree-1 spline;
#   - the generic batch's DWG export (command 2, Enter, DWG, OK) of the three references to the tree,
#     and its search for frames up to its dialog (command 2, Enter) on the long paragraph;
#   - ERASE of what a fence across the 200,000 lines finds.
# BENCH_CASES, a pattern (grep -E), keeps only the cases whose names it matches; BENCH_KEEP set keeps
# the scratch folder (the drawings, the last run's output). Run it once with the build before and
# once with the build after:
#
#   tests/bench/run_costly_benchmark.sh build/host/app/quorlin-host build/Quorlin.so
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
host=$(realpath "$1")
module=$(realpath "$2")
cpu=${BENCH_CPU:-0}
seconds=${BENCH_SECONDS:-90}
memory=${BENCH_MEMORY_LIMIT:-4000000}

source "$(dirname "${BASH_SOURCE[0]}")/bench_helpers.sh"
bench_scratch
cd "$work"
/usr/bin/python3 "$root/tests/fixtures/make_costly_sheets.py" "$work" dimension_over_empty_arrays gap_hatch \
  gap_hatch_wide island_hatch zigzag_spline zigzag_spline_array long_dash_array clipped_viewport \
  spline_clipped_viewport ring_hatches picture_copies block_tree dimension_array long_mtext long_paragraph \
  paragraph_breaks dense_pattern_hatch clipped_line_array clipped_texts cjk_text_array fence_lines
plot() { # plot SCRIPT SPACE DEVICE MEDIA FILE [Y]: the "-plot" answers for the A3 sheet (Y: to a
  # file, asked of a plotter)
  if [ "$2" = Model ]; then
    printf '%s\n' -plot y Model "$3" "$4" M L N W 0,0 420,297 F C N . Y A ${6:+"$6"} "$5" N Y >"$work/$1"
  else
    printf '%s\n' -plot y "$2" "$3" "$4" M L N W 0,0 420,297 F C N . Y N N N ${6:+"$6"} "$5" N Y >"$work/$1"
  fi
}
plot plot.txt Model Quorlin_PDF.pc3 'ISO_A3_(420.00_x_297.00_MM)' "$work/sheet.pdf"
plot layout.txt Layout1 Quorlin_PDF.pc3 'ISO_A3_(420.00_x_297.00_MM)' "$work/sheet.pdf"
plot png.txt Model Quorlin_PNG.pc3 'A3_(1680.00_x_1188.00_Pixels)' "$work/sheet.png"
plot plt.txt Model Z_PLT.pc3 'P_(420.00_x_297.00_MM)' "$work/sheet.plt" Y
plot layout_plt.txt Layout1 Z_PLT.pc3 'P_(420.00_x_297.00_MM)' "$work/sheet.plt" Y
printf '%s\n' ERASE F 5,150 415,150 '' '' >"$work/fence.txt"
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 2' >"$work/search.txt"
printf '%s\n' ZOOM W -10,-10 430,310 LIST 210,150 '' >"$work/pick.txt"
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 choose 863 6' '::dialog 712 click 1' \
  >"$work/dwg.txt"

# one SCRIPT DRAWING: "processor-seconds peak-MB ended" of one run, killed at the time limit.
cut_lines='工作量已达上限|已达上限（'
one() {
  local load=()
  [[ $1 == dwg.txt || $1 == search.txt ]] && load=(--load "$module")
  cp "$work/$2" "$work/run.dxf"
  # The plug-in's batch keeps the plotters' folder to its own configurations: the PLT plotter
  # is put there for each run.
  cp "$root"/tests/fixtures/plot/pc3/Z_PLT.pc3 "$root"/tests/fixtures/plot/pmp/Z_PLT.pmp "$work/plotters/"
  rm -rf "$work/DWG"
  limited_run "$seconds" "$host" --console "${load[@]}" --script "$work/$1" "$work/run.dxf"
  local ended=$run_ended
  [ "$ended" = killed ] && ended="killed at $seconds s"
  printf '%8.2f s %8.0f MB   %s\n' "$run_processor" "$(echo "$run_peak / 1024" | bc -l)" "$ended"
}

echo "load average before: $(load_average)"
for case in "plot, dimension over empty arrays:plot.txt:dimension_over_empty_arrays.dxf" \
  "plot, gap-only pattern 0.000001:plot.txt:gap_hatch.dxf" \
  "plot, gap-only pattern 0.001:plot.txt:gap_hatch_wide.dxf" \
  "plot, 12000 islands:plot.txt:island_hatch.dxf" \
  "plot, degree-1 spline:plot.txt:zigzag_spline.dxf" \
  "pick, degree-1 spline:pick.txt:zigzag_spline.dxf" \
  "plot, spline array:plot.txt:zigzag_spline_array.dxf" \
  "plot, long dash array:plot.txt:long_dash_array.dxf" \
  "plot, 20000-vertex clipped viewport:layout.txt:clipped_viewport.dxf" \
  "plot, spline-clipped layout:layout.txt:spline_clipped_viewport.dxf" \
  "plot, 500 ring hatches:plot.txt:ring_hatches.dxf" \
  "PNG plot, picture copies:png.txt:picture_copies.dxf" \
  "DWG export, block tree:dwg.txt:block_tree.dxf" \
  "plot, dimension array:plot.txt:dimension_array.dxf" \
  "plot, long MTEXT array:plot.txt:long_mtext.dxf" \
  "plot, 600000-character paragraph:plot.txt:long_paragraph.dxf" \
  "command 2, 600000-character paragraph:search.txt:long_paragraph.dxf" \
  "plot, a million paragraph breaks:plot.txt:paragraph_breaks.dxf" \
  "PNG plot, 470000-dash hatch:png.txt:dense_pattern_hatch.dxf" \
  "plot, line array in a clipped viewport:layout.txt:clipped_line_array.dxf" \
  "plot, texts in a clipped viewport:layout.txt:clipped_texts.dxf" \
  "PLT plot, texts in a clipped viewport:layout_plt.txt:clipped_texts.dxf" \
  "PLT plot, CJK text array:plt.txt:cjk_text_array.dxf" \
  "fence, 200000 lines:fence.txt:fence_lines.dxf"; do
  IFS=: read -r name script drawing <<<"$case"
  grep -qE "${BENCH_CASES:-.}" <<<"$name" || continue
  printf '%-44s %s\n' "$name" "$(one "$script" "$drawing")"
done
echo "load average after: $(load_average)"
