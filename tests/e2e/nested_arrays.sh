#!/usr/bin/env bash
# The generic batch (command 2) on an A3 sheet holding an array of arrays of a billion copies each
# (tests/fixtures/make_nested_array_sheet.py), as a user meets it:
#   sheet  Enter traverses the model, the batch dialog's OK plots: the blank-frame check's fences
#          cannot look at every copy they cross, say so, take the array as found, and the frame is
#          plotted (one A3 page showing the frame and the circle); the array of an empty block
#          beside it is no frame, so there is one sheet;
#   esc    Esc pressed while the frames are looked for stops the search: the command says so, ends
#          as failed, opens no batch dialog and writes no file.
# Every work budget is made small (QUORLIN_WORK_LIMIT), so that the bound shows in seconds. Each
# run must end by itself within its time limit.
# Usage: nested_arrays.sh HOST MODULE DRIVERS FIXTURES
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
examples=$(cd "$fixtures/../../examples" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$e2e/plot_home.sh"
plot_home "$out" "$drivers"
cp "$examples/plotters/Quorlin_PDF.pc3" "$examples/plotters/Quorlin_PDF.pmp" "$out/plotters/"

# run NAME LINES...: the console host with the plug-in on a copy of the sheet runs the lines; its
# transcript is $out/NAME/transcript.txt and its exit status is echoed.
run() {
  local name=$1
  shift
  local dir=$out/$name
  mkdir -p "$dir/appdata"
  cp "$fixtures/nested_array_sheet.dxf" "$dir/sheet.dxf"
  printf '%s\n' "$@" >"$dir/script.txt"
  cp -r "$APPDATA/cadhost" "$dir/appdata/"
  local status=0
  (cd "$dir" && APPDATA=$dir/appdata QUORLIN_WORK_LIMIT=50000000 timeout 120 "$host" --console --load "$module" \
    --script "$dir/script.txt" "$dir/sheet.dxf" >"$dir/transcript.txt" 2>&1) || status=$?
  ((status != 124)) || { cat "$dir/transcript.txt"; fail "$name: the host did not end in 120 s"; }
  echo "$status"
}

status=$(run sheet ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 1')
transcript=$out/sheet/transcript.txt
[ "$status" = 0 ] || { cat "$transcript"; fail "sheet: status $status"; }
grep -qF '过大，未能逐个副本检查，已按选中处理' "$transcript" ||
  { cat "$transcript"; fail "sheet: the cut-short test of the array is not told"; }
mapfile -t pdfs < <(find "$out/sheet" -name '*.pdf')
((${#pdfs[@]} == 1)) || { cat "$transcript"; fail "sheet: ${#pdfs[@]} PDFs, not the one sheet"; }
pdf=${pdfs[0]}
qpdf --check "$pdf" >/dev/null || fail "sheet: the PDF is not sound"
size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
awk -v size="$size" 'BEGIN { split(size, pt, " "); dw = pt[1] * 25.4 / 72 - 420; dh = pt[2] * 25.4 / 72 - 297
  exit !(size != "" && dw * dw <= 1 && dh * dh <= 1) }' || fail "sheet: the page is $size pts, not A3"
pdftoppm -r 30 -gray -singlefile "$pdf" "$out/sheet/page" || fail "sheet: pdftoppm"
dark=$(/usr/bin/python3 -c '
import sys
magic, size, depth, pixels = open(sys.argv[1], "rb").read().split(b"\n", 3)
print(sum(1 for b in pixels if b < 200))' "$out/sheet/page.pgm")
((dark > 300)) || fail "sheet: the frame and the circle are not drawn ($dark dark pixels)"

status=$(run esc ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::key Esc')
transcript=$out/esc/transcript.txt
grep -qF '已中断查找图框' "$transcript" || { cat "$transcript"; fail "esc: the stop is not told"; }
[ "$status" = 1 ] || { cat "$transcript"; fail "esc: status $status, not 1 for a search that was stopped"; }
[ -z "$(find "$out/esc" -name '*.pdf')" ] || fail "esc: a PDF was written"
echo "ok"
