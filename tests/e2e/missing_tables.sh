#!/usr/bin/env bash
# One A3 sheet written with every table, with the ENTITIES section alone and with its LAYER table
# left out, and the sheet drawn by a block on layer "0" with every table and with the BLOCKS and
# ENTITIES sections alone (tests/fixtures/make_missing_tables_fixtures.py): the plug-in's generic
# batch (command 2, traversing the model) plots each to one PDF, and the PDFs of the drawings that
# lack tables are those of the drawing with them: one page each, of the same size, with the same
# pixels (pdftoppm) and the same text (pdftotext). A save of each drawing reads back in ezdxf with
# the frame and the circle on layer "0" (in model space, or in the block model space refers to),
# which the saved LAYER table holds.
# Usage: missing_tables.sh HOST MODULE DRIVERS FIXTURES
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"

# run NAME: command 2 on a copy of tables_NAME.dxf named sheet.dxf (so that the plot files are named
# alike), then a save; the PDF, rendered at 50 dpi, and its text go to $out/NAME.
run() {
  local name=$1 dir=$out/$1
  mkdir -p "$dir"
  cp "$fixtures/tables_$name.dxf" "$dir/sheet.dxf"
  printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 712 click 1' \
    SAVEAS "$dir/saved.dxf" >"$dir/script.txt"
  timeout 120 "$host" --console --load "$module" --script "$dir/script.txt" "$dir/sheet.dxf" \
    >"$dir/transcript.txt" 2>&1 || { cat "$dir/transcript.txt"; fail "command 2 on tables_$name.dxf failed"; }
  local pdfs=("$dir"/PDF/*.pdf)
  [ -f "${pdfs[0]}" ] && [ "${#pdfs[@]}" = 1 ] ||
    { cat "$dir/transcript.txt"; fail "command 2 on tables_$name.dxf made ${#pdfs[@]} PDFs, not 1"; }
  qpdf --check "${pdfs[0]}" >/dev/null || fail "qpdf --check finds the PDF of tables_$name.dxf damaged"
  basename "${pdfs[0]}" >"$dir/name.txt"
  pdfinfo "${pdfs[0]}" | grep -E '^(Pages|Page size):' >"$dir/info.txt"
  pdftoppm -r 50 "${pdfs[0]}" >"$dir/page.ppm" || fail "pdftoppm cannot render the PDF of tables_$name.dxf"
  # The frame and the circle are drawn: the page is not blank.
  /usr/bin/python3 -c 'import sys; d = open(sys.argv[1], "rb").read().split(maxsplit=4)[4]; sys.exit(min(d) > 128)' \
    "$dir/page.ppm" || fail "the PDF of tables_$name.dxf is blank"
  pdftotext "${pdfs[0]}" "$dir/text.txt" || fail "pdftotext cannot read the PDF of tables_$name.dxf"
  /usr/bin/python3 - "$dir/saved.dxf" <<'PY' || fail "the save of tables_$name.dxf is not as read"
import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
sheet = doc.modelspace()
if sys.argv[1].endswith("_block/saved.dxf"):
    kinds = [(e.dxftype(), e.dxf.layer, e.dxf.name) for e in sheet]
    if kinds != [("INSERT", "0", "SHEET")]:
        sys.exit(f"model space holds {kinds}")
    sheet = doc.blocks.get("SHEET")
kinds = sorted((e.dxftype(), e.dxf.layer) for e in sheet)
if kinds != [("CIRCLE", "0"), ("POLYLINE", "0")]:
    sys.exit(f"the sheet holds {kinds}")
if "0" not in doc.layers:
    sys.exit("the LAYER table lacks layer 0")
PY
}

for name in full none without_layer full_block none_block; do
  run "$name"
done
grep -q '^Page size: *1190.* x 841.* pts' "$out/full/info.txt" ||
  fail "the sheet is not an A3 landscape page: $(cat "$out/full/info.txt")"
for pair in full:none full:without_layer full_block:none_block; do
  with=${pair%%:*} name=${pair#*:}
  for part in name.txt info.txt page.ppm text.txt; do
    cmp -s "$out/$with/$part" "$out/$name/$part" ||
      fail "tables_$name.dxf: $part differs from that of tables_$with.dxf"
  done
done
echo "the drawings without tables plot the one sheet the drawings with them plot; saves hold layer 0"
