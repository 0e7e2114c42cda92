#!/usr/bin/env bash
# The main job's plot: examples/plot-sample.sh with the built host and plug-in into a scratch folder.
# The plug-in's banner shows, every sheet is a PDF of its sheet's page size (pdfinfo, within
# 0.5 mm) that qpdf finds sound, and the PNG has the PNG medium's size in pixels.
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
  pdf=$out/$sheet.pdf
  [ -s "$pdf" ] || { cat "$out/transcript.txt"; fail "$sheet.pdf was not made"; }
  size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
  awk -v size="$size" -v w="$width" -v h="$height" 'BEGIN {
    split(size, pt, " "); dw = pt[1] * 25.4 / 72 - w; dh = pt[2] * 25.4 / 72 - h
    exit !(size != "" && dw * dw <= 0.25 && dh * dh <= 0.25) }' ||
    fail "$sheet.pdf is $size pts, not $width x $height mm"
  qpdf --check "$pdf" >/dev/null || fail "qpdf --check finds $sheet.pdf damaged"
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

# The PNG header's width and height (big-endian words at bytes 16 and 20); the medium of
# examples/plotters/Quorlin_PNG.pmp is 1680 x 1188 pixels.
png=$out/JS-01.png
[ -s "$png" ] || fail "JS-01.png was not made"
[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "JS-01.png is not a PNG"
read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
pixels="$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3)) x $(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))"
[ "$pixels" = "1680 x 1188" ] || fail "JS-01.png is $pixels pixels, not 1680 x 1188"
echo "plotted: 8 sheets as PDF of their page sizes, JS-01 as a 1680 x 1188 PNG"
