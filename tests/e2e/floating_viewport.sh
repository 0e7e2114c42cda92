#!/usr/bin/env bash
# A layout written without its overall viewport (tests/fixtures/floating_viewport.dxf: the layout
# "SHEET" holds a frame and one floating viewport onto the model's red square, numbered 2, and no
# viewport numbered 1), plotted with "-plot" of the paper's A3 window at 1:1 to a PNG as a user
# would: the viewport is drawn, the square showing through it (sheet_edges.py viewport).
# Usage: floating_viewport.sh HOST DRIVERS FIXTURES E2E
set -uo pipefail
host=$1 drivers=$2 fixtures=$3 e2e=$4
examples=$(cd "$fixtures/../../examples" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
cp "$examples"/plotters/Quorlin_P* "$out/plotters/"
cp "$fixtures/floating_viewport.dxf" "$out/sheet.dxf"

# The layout's paper questions: lineweights not scaled, paper space not first, not hidden.
printf '%s\n' -plot y SHEET Quorlin_PNG.pc3 'A3_(1680.00_x_1188.00_Pixels)' M L N W 0,0 420,297 1:1 C N . Y \
  N N N "$out/sheet.png" N Y >"$out/script.txt"
timeout 120 "$host" --console --script "$out/script.txt" "$out/sheet.dxf" >"$out/transcript.txt" 2>&1 ||
  { cat "$out/transcript.txt"; fail "the plot failed"; }
[ -s "$out/sheet.png" ] || { cat "$out/transcript.txt"; fail "the plot wrote no PNG"; }
/usr/bin/python3 "$e2e/sheet_edges.py" viewport "$out/sheet.png" ||
  { cat "$out/transcript.txt"; fail "the layout's floating viewport is not on the page"; }
echo "floating viewport: a layout without its overall viewport plots its one viewport's contents"
