#!/usr/bin/env bash
# Texts that cross the plot window's sides (tests/fixtures/edge_texts.dxf: a TEXT starting left of
# the A3 frame and running into it, an MTEXT running out over its right side, an attribute out over
# its top), plotted with "-plot" of the frame's window at 1:1 as a user would: to a PDF on A2 (its
# page drawn by pdftoppm) and to a PNG, each text shows inside the frame, cut at its side, and
# nothing of it beyond (sheet_edges.py texts).
# Usage: clipped_texts.sh HOST DRIVERS FIXTURES E2E
set -uo pipefail
host=$1 drivers=$2 fixtures=$3 e2e=$4
examples=$(cd "$fixtures/../../examples" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
cp "$examples"/plotters/Quorlin_P* "$out/plotters/"
cp "$fixtures/edge_texts.dxf" "$out/sheet.dxf"

# plot DEVICE MEDIUM FILE: the A3 frame's window plotted 1:1, centred, to FILE.
plot() {
  printf '%s\n' -plot y Model "$1" "$2" M L N W 0,0 420,297 1:1 C N . Y A "$3" N Y >"$out/script.txt"
  timeout 120 "$host" --console --script "$out/script.txt" "$out/sheet.dxf" >"$out/transcript.txt" 2>&1 ||
    { cat "$out/transcript.txt"; fail "the plot to $3 failed"; }
  [ -s "$3" ] || { cat "$out/transcript.txt"; fail "the plot wrote no $3"; }
}

plot Quorlin_PDF.pc3 'ISO_A2_(594.00_x_420.00_MM)' "$out/sheet.pdf"
qpdf --check "$out/sheet.pdf" >/dev/null || fail "the PDF is not sound"
pdftoppm -r 127 -singlefile -png "$out/sheet.pdf" "$out/page" || fail "pdftoppm could not draw the PDF"
/usr/bin/python3 "$e2e/sheet_edges.py" texts "$out/page.png" || fail "the PDF does not show the texts cut at the frame"

plot Quorlin_PNG.pc3 'A3_(1680.00_x_1188.00_Pixels)' "$out/sheet.png"
/usr/bin/python3 "$e2e/sheet_edges.py" texts "$out/sheet.png" || fail "the PNG does not show the texts cut at the frame"
echo "clipped texts: each text across the frame's side shows inside it and not beyond, in the PDF and the PNG"
