#!/usr/bin/env bash
# The main job's plot: examples/plot-sample.sh with the built host and plug-in into a scratch folder.
# The plug-in's banner shows, the generic batch writes exactly the eight sheets into the folder PDF,
# named by the example's naming rule, each a PDF of its sheet's page size (pdfinfo, within 0.5 mm)
# that qpdf finds sound and that shows its own drawing number and no other (pdftotext).
# Usage: plot_sheets.sh HOST MODULE EXAMPLES
set -euo pipefail
host=$1 module=$2 examples=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

bash "$examples/plot-sample.sh" "$host" "$module" "$out" >"$out/transcript.txt" 2>&1 ||
  { cat "$out/transcript.txt"; fail "the plot script failed"; }
grep -q '^\*\*\*\*\*\*\* Z-批打印软件已成功加载' "$out/transcript.txt" ||
  { cat "$out/transcript.txt"; fail "no banner from the plug-in"; }

# Sheet, page width and height in mm (examples/make_sample.py).
while read -r sheet width height; do
  pdf=$out/PDF/$sheet.pdf
  [ -s "$pdf" ] || { cat "$out/transcript.txt"; fail "$sheet.pdf was not made"; }
  size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
  awk -v size="$size" -v w="$width" -v h="$height" 'BEGIN {
    split(size, pt, " "); dw = pt[1] * 25.4 / 72 - w; dh = pt[2] * 25.4 / 72 - h
    exit !(size != "" && dw * dw <= 0.25 && dh * dh <= 0.25) }' ||
    fail "$sheet.pdf is $size pts, not $width x $height mm"
  qpdf --check "$pdf" >/dev/null || fail "qpdf --check finds $sheet.pdf damaged"
  numbers=$(pdftotext "$pdf" - | { grep -o 'JS-0[0-9]' || true; } | sort -u | tr '\n' ' ')
  [ "$numbers" = "$sheet " ] || fail "$sheet.pdf shows the drawing numbers '$numbers'"
done <<'SHEETS'
JS-01 420 297
JS-02 420 297
JS-03 420 297
JS-04 594 420
JS-05 594 420
JS-06 420 297
JS-07 420 297
JS-08 420 297
SHEETS

count=$(find "$out/PDF" -name '*.pdf' | wc -l)
[ "$count" = 8 ] || fail "$count PDFs in PDF instead of 8"
echo "plotted by the generic batch: 8 sheets as PDF of their page sizes in PDF"
