#!/usr/bin/env bash
# A3 sheets of a billion copies of a block (tests/fixtures/make_block_array_sheets.py) as a user
# meets them: a sheet whose array's block does not plot is plotted at once, its circle drawn; the
# plot of a sheet whose copies do plot is stopped by Esc, with "*取消*" and no file; the plug-in's
# generic batch (command 2) on that sheet, Esc queued while it plots, asks whether to stop, says
# that it stopped with no sheet written, fails and leaves no file. Sheets made to defeat the walk's
# narrowing plot at once, each as it should look: short lines in a tilted plane (the copies on the
# sheet drawn), a line and an XLINE beside the sheet, a tree of 10^8 hidden lines and copies of a
# square of lines, of a square drawn as one closed polyline and of a circle, each overlapping the
# sheet inside them (the frame alone); a pick inside those copies finds nothing, and a pick on the
# first of copies 1e308 apart finds the array. Each run must end by itself within its time limit.
# Usage: block_arrays.sh HOST MODULE DRIVERS FIXTURES
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
examples=$(cd "$fixtures/../../examples" && pwd)
out=$(mktemp -d)
trap "rm -rf \"$out\"" EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$e2e/plot_home.sh"
plot_home "$out" "$drivers"
cp "$examples/plotters/Quorlin_PDF.pc3" "$examples/plotters/Quorlin_PDF.pmp" "$out/plotters/"

# run NAME DRAWING WITH_MODULE LINES...: the console host on a copy of the drawing runs the lines;
# its transcript is $out/NAME/transcript.txt and its exit status is echoed.
run() {
  local name=$1 drawing=$2 with_module=$3
  shift 3
  local dir=$out/$name
  mkdir -p "$dir"
  cp "$fixtures/$drawing" "$dir/sheet.dxf"
  printf '%s\n' "$@" >"$dir/script.txt"
  local load=()
  [ "$with_module" = yes ] && load=(--load "$module")
  mkdir -p "$dir/appdata"
  cp -r "$APPDATA/cadhost" "$dir/appdata/"
  local status=0
  (cd "$dir" && APPDATA=$dir/appdata timeout 120 "$host" --console "${load[@]}" --script "$dir/script.txt" \
    "$dir/sheet.dxf" >"$dir/transcript.txt" 2>&1) || status=$?
  ((status != 124)) || { cat "$dir/transcript.txt"; fail "$name: the host did not end in 120 s"; }
  echo "$status"
}

plot() { # the "-plot" answers for the A3 sheet to the file $1
  printf '%s\n' -plot y Model Quorlin_PDF.pc3 'ISO_A3_(420.00_x_297.00_MM)' M L N W 0,0 420,297 F C N . Y A "$1" N Y
}

status=$(run unseen unseen_sheet.dxf no $(plot "$out/unseen/sheet.pdf"))
[ "$status" = 0 ] || { cat "$out/unseen/transcript.txt"; fail "unseen: status $status"; }
qpdf --check "$out/unseen/sheet.pdf" >/dev/null || fail "unseen: the PDF is not sound"
pdftoppm -r 50 -gray -singlefile "$out/unseen/sheet.pdf" "$out/unseen/page" || fail "unseen: pdftoppm"
dark=$(/usr/bin/python3 -c '
import sys
magic, size, depth, pixels = open(sys.argv[1], "rb").read().split(b"\n", 3)
print(sum(1 for b in pixels if b < 200))' "$out/unseen/page.pgm")
((dark > 1000)) || fail "unseen: the frame and the circle are not drawn ($dark dark pixels)"

run esc_plot long_sheet.dxf no $(plot "$out/esc_plot/sheet.pdf") '::key Esc' >/dev/null
grep -qF '*取消*' "$out/esc_plot/transcript.txt" || { cat "$out/esc_plot/transcript.txt"; fail "esc_plot: no *取消*"; }
[ ! -e "$out/esc_plot/sheet.pdf" ] || fail "esc_plot: a PDF was written"

# dark PGM: the pixels of the page darker than light grey.
dark() {
  /usr/bin/python3 -c '
import sys
magic, size, depth, pixels = open(sys.argv[1], "rb").read().split(b"\n", 3)
print(sum(1 for b in pixels if b < 200))' "$1"
}

# The frame alone inks about 2,800 pixels at 50 dpi; the tilted sheet's copies cover most of it.
for case in tilted_sheet:100000:1000000 xline_sheet:1000:6000 hidden_tree_sheet:1000:6000 squares_sheet:1000:6000 \
  polyline_squares_sheet:1000:6000 circles_sheet:1000:6000; do
  IFS=: read -r name low high <<<"$case"
  status=$(run "$name" "$name.dxf" no $(plot "$out/$name/sheet.pdf"))
  [ "$status" = 0 ] || { cat "$out/$name/transcript.txt"; fail "$name: status $status"; }
  qpdf --check "$out/$name/sheet.pdf" >/dev/null || fail "$name: the PDF is not sound"
  ! grep -qF '未画出' "$out/$name/transcript.txt" || { cat "$out/$name/transcript.txt"; fail "$name: left out"; }
  pdftoppm -r 50 -gray -singlefile "$out/$name/sheet.pdf" "$out/$name/page" || fail "$name: pdftoppm"
  inked=$(dark "$out/$name/page.pgm")
  ((inked >= low && inked <= high)) || fail "$name: $inked dark pixels, not $low to $high"
done

for name in squares polyline_squares circles; do
  run "${name}_pick" "${name}_sheet.dxf" no LIST 200,150 '' >/dev/null
  grep -qF '找到 0 个' "$out/${name}_pick/transcript.txt" ||
    { cat "$out/${name}_pick/transcript.txt"; fail "${name}_pick: something was found inside the copies"; }
done
run far_pick far_apart_sheet.dxf no LIST 100.5,100.5 '' >/dev/null
grep -qF '找到 1 个' "$out/far_pick/transcript.txt" ||
  { cat "$out/far_pick/transcript.txt"; fail "far_pick: the first copy is not picked"; }

status=$(run esc_batch long_sheet.dxf yes ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 1' \
  '::key Esc' '::msgbox YES')
for told in '是否中断打印' '打印已中断：共 1 张图纸，已写出 0 张。'; do
  grep -qF "$told" "$out/esc_batch/transcript.txt" ||
    { cat "$out/esc_batch/transcript.txt"; fail "esc_batch: \"$told\" is not told"; }
done
[ "$status" = 1 ] || fail "esc_batch: status $status, not 1 for a batch that wrote none of its sheets"
[ -z "$(find "$out/esc_batch" -name '*.pdf')" ] || fail "esc_batch: a PDF was written"
echo "ok"
