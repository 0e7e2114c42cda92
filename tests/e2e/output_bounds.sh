#!/usr/bin/env bash
# The plot's output stage as a user meets it (tests/fixtures/make_output_fixtures.py):
#   straddle  a 200 x 200 picture placed from x = 380 in the A3 frame 0-420, its middle outside
#             the frame: plotted 1:1 to a PDF on A2 and to a PNG, the part inside the frame shows,
#             cut at the frame's side, and nothing of it beyond (pixels of pdftoppm's page and of
#             the PNG);
#   wipeout   a wipeout drawn over a green area masks it with the paper in the PNG, and the red
#             strip drawn after it shows across it; nothing is told of an image;
#   killed    a PLT of 300 x 300 texts as outlines, the host stopped (SIGTERM) while it writes the
#             file: no temporary file and no file are left beside the target;
#   esc_batch the generic batch (command 2) on the nine sheets of range_grid.dxf, Esc pressed when
#             the batch starts: the first sheet's output sees it, the batch asks "是否中断打印 ？"
#             and, answered yes, says it stopped with no sheet written and leaves no file.
# Usage: output_bounds.sh HOST MODULE DRIVERS FIXTURES
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
examples=$(cd "$fixtures/../../examples" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
cp "$examples"/plotters/Quorlin_P* "$out/plotters/"
cp "$fixtures/plot/pc3/Z_PLT.pc3" "$fixtures/plot/pmp/Z_PLT.pmp" "$out/plotters/"

# run NAME DRAWING WITH_MODULE LINES...: the console host on a copy of the drawing (and the
# pictures beside it) runs the lines; its transcript is $out/NAME/transcript.txt and its exit status
# is echoed.
run() {
  local name=$1 drawing=$2 with_module=$3
  shift 3
  local dir=$out/$name
  mkdir -p "$dir"
  cp "$fixtures/$drawing" "$dir/sheet.dxf"
  cp "$fixtures/straddling_image.png" "$dir/"
  printf '%s\n' "$@" >"$dir/script.txt"
  local load=()
  [ "$with_module" = yes ] && load=(--load "$module")
  local status=0
  (cd "$dir" && timeout 120 "$host" --console "${load[@]}" --script "$dir/script.txt" "$dir/sheet.dxf" \
    >"$dir/transcript.txt" 2>&1) || status=$?
  ((status != 124)) || { cat "$dir/transcript.txt"; fail "$name: the host did not end in 120 s"; }
  echo "$status"
}

# plot DEVICE MEDIUM SCALE FILE: the "-plot" answers for the A3 frame's window at SCALE, centred.
plot() {
  printf '%s\n' -plot y Model "$1" "$2" M L N W 0,0 420,297 "$3" C N . Y A "$4" N Y
}

# colour PPM X Y: the red, green and blue of a pixel of a P6 picture.
colour() {
  /usr/bin/python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
magic, width, height, depth, pixels = data.split(maxsplit=4)
x, y = int(sys.argv[2]), int(sys.argv[3])
at = 3 * (y * int(width) + x)
print(*pixels[at:at + 3])' "$@"
}

# png_to_ppm PNG PPM
png_to_ppm() {
  /usr/bin/python3 -c '
import sys
from PIL import Image
Image.open(sys.argv[1]).convert("RGB").save(sys.argv[2])' "$1" "$2"
}

# expect NAME PPM X Y R G B: the pixel is that colour, within 40 in each part.
expect() {
  local name=$1 ppm=$2 x=$3 y=$4
  read -r r g b <<<"$(colour "$ppm" "$x" "$y")"
  ((${r:-999} - $5 <= 40 && $5 - ${r:-999} <= 40 && ${g:-999} - $6 <= 40 && $6 - ${g:-999} <= 40 &&
    ${b:-999} - $7 <= 40 && $7 - ${b:-999} <= 40)) ||
    fail "$name: the pixel ($x, $y) is ($r, $g, $b), not ($5, $6, $7)"
}

# The PDF on A2 at one millimetre a pixel: the frame from page x 87 to 507, the picture from 467
# (drawing x 380) on, its rows from the top 108 to 308 (drawing y 250 down to 50).
status=$(run straddle_pdf straddling_image.dxf no $(plot Quorlin_PDF.pc3 'ISO_A2_(594.00_x_420.00_MM)' 1:1 \
  "$out/straddle_pdf/sheet.pdf"))
[ "$status" = 0 ] && [ -s "$out/straddle_pdf/sheet.pdf" ] ||
  { cat "$out/straddle_pdf/transcript.txt"; fail "straddle: no PDF (status $status)"; }
qpdf --check "$out/straddle_pdf/sheet.pdf" >/dev/null || fail "straddle: the PDF is not sound"
pdftoppm -r 25.4 -singlefile "$out/straddle_pdf/sheet.pdf" "$out/straddle_pdf/page" || fail "straddle: pdftoppm"
for x in 472 490 502; do
  for y in 130 210 290; do expect "straddle PDF" "$out/straddle_pdf/page.ppm" $x $y 255 0 0; done
done
for x in 512 550 590; do expect "straddle PDF beyond the frame" "$out/straddle_pdf/page.ppm" $x 210 255 255 255; done

# The PNG: 1,680 x 1,188 pixels of 3.78 a millimetre, the frame centred from pixel 46 to 1634, the
# picture from 1483 on, its rows from the top 211 to 967.
status=$(run straddle_png straddling_image.dxf no $(plot Quorlin_PNG.pc3 'A3_(1680.00_x_1188.00_Pixels)' 1:1 \
  "$out/straddle_png/sheet.png"))
[ "$status" = 0 ] && [ -s "$out/straddle_png/sheet.png" ] ||
  { cat "$out/straddle_png/transcript.txt"; fail "straddle: no PNG (status $status)"; }
png_to_ppm "$out/straddle_png/sheet.png" "$out/straddle_png/page.ppm"
for x in 1510 1560 1625; do
  for y in 250 600 930; do expect "straddle PNG" "$out/straddle_png/page.ppm" $x $y 255 0 0; done
done
for x in 1645 1660 1675; do expect "straddle PNG beyond the frame" "$out/straddle_png/page.ppm" $x 600 255 255 255; done

# The wipeout's PNG, fitted: the frame fills the page's width (4 pixels a unit, 1680 / 420), the
# drawing's y 148.5 at the page's middle row 594.
status=$(run wipeout wipeout_mask.dxf no $(plot Quorlin_PNG.pc3 'A3_(1680.00_x_1188.00_Pixels)' F \
  "$out/wipeout/sheet.png"))
[ "$status" = 0 ] && [ -s "$out/wipeout/sheet.png" ] || { cat "$out/wipeout/transcript.txt"; fail "wipeout: no PNG"; }
! grep -qF '图像' "$out/wipeout/transcript.txt" || { cat "$out/wipeout/transcript.txt"; fail "wipeout: told as an image"; }
png_to_ppm "$out/wipeout/sheet.png" "$out/wipeout/page.ppm"
pixel() { echo "$((${1} * 4)) $((594 - (${2} * 4 - 594)))"; } # drawing (x, y) to the page's pixel
expect "wipeout: the area beside the wipeout" "$out/wipeout/page.ppm" $(pixel 100 80) 0 255 0
expect "wipeout: the area under the wipeout" "$out/wipeout/page.ppm" $(pixel 200 120) 255 255 255
expect "wipeout: the strip drawn after it" "$out/wipeout/page.ppm" $(pixel 200 150) 255 0 0
expect "wipeout: the area beyond the strip" "$out/wipeout/page.ppm" $(pixel 200 180) 255 255 255

# The PLT stopped while it is written: the host is sent SIGTERM once the temporary file beside the
# target holds bytes.
dir=$out/killed
mkdir -p "$dir"
cp "$fixtures/text_array_sheet.dxf" "$dir/sheet.dxf"
printf '%s\n' -plot y Model Z_PLT.pc3 'P_(420.00_x_297.00_MM)' M L N W 0,0 420,297 F C N . Y A Y "$dir/sheet.plt" N Y \
  >"$dir/script.txt"
timeout 120 "$host" --console --script "$dir/script.txt" "$dir/sheet.dxf" >"$dir/transcript.txt" 2>&1 &
pid=$!
for ((i = 0; i < 1200; i++)); do
  [ -n "$(find "$dir" -name '.save-*' -size +0 2>/dev/null)" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
[ -n "$(find "$dir" -name '.save-*' -size +0)" ] || { cat "$dir/transcript.txt"; fail "killed: no temporary file was written"; }
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" = 143 ] || { cat "$dir/transcript.txt"; fail "killed: status $status, not 143 (SIGTERM)"; }
left=$(find "$dir" -name '.save-*' -o -name 'sheet.plt')
[ -z "$left" ] || fail "killed: left behind: $left"

# Esc as the batch starts: the first sheet's output sees it.
status=$(run esc_batch range_grid.dxf yes ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 1' \
  '::key Esc' '::msgbox YES')
for told in '是否中断打印 ？' '打印已中断：共 9 张图纸，已写出 0 张。'; do
  grep -qF "$told" "$out/esc_batch/transcript.txt" ||
    { cat "$out/esc_batch/transcript.txt"; fail "esc_batch: \"$told\" is not told"; }
done
[ "$status" = 1 ] || fail "esc_batch: status $status, not 1 for a batch that wrote none of its sheets"
[ -z "$(find "$out/esc_batch" -name '*.pdf')" ] || fail "esc_batch: a PDF was written"
echo "ok"
