#!/usr/bin/env bash
# The generic batch to files as a user runs it: on range_grid.dxf (nine 400 x 280 frames) the
# console host with the plug-in runs "ZK_RudavUriz_2", Enter traverses, the traversal popup takes
# its preselected "当前模型" with Enter, dialog 712 lists the nine sheets and its OK button plots
# them. Every sheet is a PDF of 400 x 280 mm (pdfinfo, within 0.5 mm) that qpdf finds sound, named
# after the drawing and numbered, in the PDF folder beside the drawing. Cancel plots nothing.
# Usage: generic_batch.sh HOST MODULE DRIVERS FIXTURES
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"

run() {
  local name=$1 last=$2
  mkdir -p "$out/$name"
  cp "$fixtures/range_grid.dxf" "$out/$name/grid.dxf"
  printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' "::dialog 712 png $out/$name/dialog.png" \
    "$last" >"$out/$name/script.txt"
  "$host" --console --load "$module" --script "$out/$name/script.txt" "$out/$name/grid.dxf" \
    >"$out/$name/transcript.txt" 2>&1 || { cat "$out/$name/transcript.txt"; fail "the $name run failed"; }
  [ -s "$out/$name/dialog.png" ] || { cat "$out/$name/transcript.txt"; fail "dialog 712 was not shown"; }
}

run cancel '::dialog 712 click 2'
[ ! -e "$out/cancel/PDF" ] || fail "Cancel plotted: $(ls "$out/cancel/PDF")"

run plot '::dialog 712 click 1'
count=$(find "$out/plot/PDF" -name '*.pdf' | wc -l)
[ "$count" = 9 ] || { cat "$out/plot/transcript.txt"; fail "$count PDFs instead of 9"; }
for n in 01 02 03 04 05 06 07 08 09; do
  pdf=$out/plot/PDF/grid$n.pdf
  [ -s "$pdf" ] || fail "grid$n.pdf was not made"
  size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
  awk -v size="$size" 'BEGIN { split(size, pt, " "); dw = pt[1] * 25.4 / 72 - 400; dh = pt[2] * 25.4 / 72 - 280
    exit !(size != "" && dw * dw <= 0.25 && dh * dh <= 0.25) }' || fail "grid$n.pdf is $size pts, not 400 x 280 mm"
  qpdf --check "$pdf" >/dev/null || fail "qpdf --check finds grid$n.pdf damaged"
done
echo "generic batch: nine sheets listed in dialog 712 and plotted as 400 x 280 mm PDFs; Cancel plots nothing"
