#!/usr/bin/env bash
# The generic batch to files edited through dialog 712's controls, as a user runs it on
# range_grid.dxf (nine 400 x 280 frames): "ZK_RudavUriz_2", Enter traverses, the traversal popup
# takes "当前模型".
#  edit:  three rows chosen with Ctrl deleted at once by a click on the delete cell of one of them,
#         and the last row alone, row 1 given A3 in the paper
#         popup, row 2 the scale 1:2, the naming rule "Sheet-" from 5, another folder picked by a
#         click on the folder text; OK writes Sheet-05.pdf (A3) .. Sheet-09.pdf there.
#  merge: "合并PDF" ticked, the merged file named in the save dialog: one PDF of nine pages.
#  dwg:   output kind DWG: one drawing per sheet in the DWG folder, each read back by ezdxf; a
#         sheet whose file cannot be written is reported as a failed export, and the host's exit
#         status says the batch failed.
#  preview: the right-click menu counts the papers as A4 into a spreadsheet book; the eye of row 7 opens its preview; "N" (next) and Page Down step to rows 8 and 9
#         without the dialog in between; Page Down on the last row does nothing; "C" closes and
#         the dialog shows again.
#  abort: the abort button pressed after the first sheet, the question answered Yes: one PDF, the
#         stop told and the exit status 1.
#  long:  a drawing name of 251 bytes: the sheets' files are cut before their numbers 01 .. 09.
#  huge:  huge_sheets.dxf, one sheet of 1e12 x 7e11 units shown on 1000 x 700 at 1:1000000000: the
#         scale 1:1 would need a paper beyond any paper and is refused, told, the row unchanged;
#         1:1000000 gives a paper of 1000000 mm that OK refuses as too large; back at
#         1:1000000000 the sheet plots on a 1000 x 700 mm page.
# Pictures of dialog 712 and the popups it opens go to $QUORLIN_PICTURES_DIR when that is set.
# Usage: generic_batch_edit.sh HOST MODULE DRIVERS FIXTURES
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pictures=${QUORLIN_PICTURES_DIR:-$out/pictures}
mkdir -p "$pictures"

# run NAME: the script on stdin after the traversal, in a home of its own (the options a run
# stores become the next run's defaults), on the grid (or $fixture) named grid.dxf (or
# $drawing_name.dxf); the host must end well (or with $expected_status).
source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
run() {
  local name=$1
  plot_home "$out/$name" "$drivers"
  local drawing=$out/$name/${drawing_name:-grid}.dxf
  cp "$fixtures/${fixture:-range_grid.dxf}" "$drawing"
  { printf '%s\n' ZK_RudavUriz_2 '' "::dialog 605 png $out/$name/traversal.png" '::dialog 605 key Enter' '::move 0,0'
    cat; } >"$out/$name/script.txt"
  mkdir -p "$out/$name/tmp"
  local status=0
  TMPDIR=$out/$name/tmp "$host" --console --load "$module" --script "$out/$name/script.txt" "$drawing" \
    >"$out/$name/transcript.txt" 2>&1 || status=$?
  [ "$status" = "${expected_status:-0}" ] || { cat "$out/$name/transcript.txt"; fail "the $name run ended with status $status"; }
}

# page_mm PDF PAGE W H: the page is W x H mm within 0.5 mm.
page_mm() {
  local size
  size=$(pdfinfo -f "$2" -l "$2" "$1" | sed -n "s/^Page *$2 size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p")
  awk -v size="$size" -v w="$3" -v h="$4" 'BEGIN { split(size, pt, " "); dw = pt[1] * 25.4 / 72 - w
    dh = pt[2] * 25.4 / 72 - h; exit !(size != "" && dw * dw <= 0.25 && dh * dh <= 0.25) }' ||
    fail "$(basename "$1") page $2 is $size pts, not $3 x $4 mm"
}

# A drawing whose name fills the file-name limit (83 three-byte characters and "ab": 251 bytes, so
# "<name>.dxf" is 255): the name gives way to the sheet numbers 01 .. 09, which stay whole, so the
# nine files keep their numbers and none is told apart by " (2)".
cut=$(printf '图%.0s' $(seq 83))
long=${cut}ab
drawing_name=$long run long <<SCRIPT
::dialog 712 click 1
SCRIPT
mapfile -t written < <(cd "$out/long/PDF" && ls | LC_ALL=C sort)
[ "${#written[@]}" = 9 ] || fail "long: ${#written[@]} files: ${written[*]}"
for k in 1 2 3 4 5 6 7 8 9; do
  file=${written[$((k - 1))]}
  [ "$file" = "${cut}0$k.pdf" ] || fail "long: sheet $k is named $file"
  (($(printf '%s' "$file" | wc -c) <= 255)) || fail "long: $file is over 255 bytes"
done

fixture=huge_sheets.dxf run huge <<SCRIPT
::dialog 712 click 1164 0 5
::dialog 713 set 878 1
::dialog 713 click 1
::msgbox OK
::dialog 712 png $out/huge/refused.png
::dialog 712 click 1164 0 5
::dialog 713 set 878 1000000
::dialog 713 click 1
::dialog 712 click 1
::msgbox OK
::dialog 712 click 1164 0 5
::dialog 713 set 878 1000000000
::dialog 713 click 1
::dialog 712 click 1
SCRIPT
for told in '有 1 张图纸按此打印比例算出的纸张尺寸超过 10000000 mm，这些图纸的纸张和比例未修改' \
  '有纸张尺寸过大，已超过 5080 mm'; do
  grep -qF "$told" "$out/huge/transcript.txt" || { cat "$out/huge/transcript.txt"; fail "huge: not told: $told"; }
done
[ -s "$out/huge/refused.png" ] || fail "huge: dialog 712 was not shown after the refused scale"
[ "$(ls "$out/huge/PDF")" = grid.pdf ] || { cat "$out/huge/transcript.txt"; fail "huge: $(ls "$out/huge/PDF")"; }
page_mm "$out/huge/PDF/grid.pdf" 1 1000 700

mkdir -p "$out/edit/other"
run edit <<SCRIPT
::dialog 712 png $pictures/dialog_712.png
::dialog 712 click 1164 5 0
::dialog 712 click 1164 6 0 ctrl
::dialog 712 click 1164 7 0 ctrl
::dialog 712 click 1164 6 3
::dialog 712 click 1164 5 3
::dialog 712 click 1164 0 4
::dialog 605 png $pictures/dialog_712_paper_popup.png
::dialog 605 mouse 0 down 120,160
::dialog 605 mouse 0 up 120,160
::dialog 714 png $pictures/dialog_712_custom_paper.png
::dialog 714 click 2
::dialog 712 click 1164 0 4
::dialog 605 mouse 0 down 60,56
::dialog 605 mouse 0 up 60,56
::dialog 712 click 1164 1 5
::dialog 713 png $pictures/dialog_712_scale.png
::dialog 713 set 878 2
::dialog 713 click 1
::dialog 712 click 876
::dialog 716 png $pictures/dialog_712_naming_rule.png
::dialog 716 set 216 Sheet-
::dialog 716 set 217 5
::dialog 716 click 1
::dialog 712 click 880
::dialog 810 png $pictures/dialog_712_scale_filter.png
::dialog 810 click 1
::dialog 712 click 1164 2 2
::dialog 102 png $pictures/dialog_712_file_name.png
::dialog 102 click 2
::dialog 712 choose 862 2
::dialog 712 mouse 0 down 300,379
::dialog 30002 png $pictures/dialog_712_folder_picker.png
::dialog 30002 set 14148 $out/edit/other
::dialog 30002 click 1
::dialog 712 png $pictures/dialog_712_edited.png
::dialog 712 click 1
SCRIPT
count=$(find "$out/edit/other" -name '*.pdf' | wc -l)
[ "$count" = 5 ] || { ls "$out/edit/other"; cat "$out/edit/transcript.txt"; fail "$count PDFs instead of 5"; }
for n in 05 06 07 08 09; do
  [ -s "$out/edit/other/Sheet-$n.pdf" ] || fail "Sheet-$n.pdf was not made"
  qpdf --check "$out/edit/other/Sheet-$n.pdf" >/dev/null || fail "qpdf --check finds Sheet-$n.pdf damaged"
done
page_mm "$out/edit/other/Sheet-05.pdf" 1 420 297
page_mm "$out/edit/other/Sheet-06.pdf" 1 200 140
for n in 07 08 09; do page_mm "$out/edit/other/Sheet-$n.pdf" 1 400 280; done
cp "$out/edit/traversal.png" "$pictures/traversal_popup.png"
[ ! -e "$out/edit/PDF" ] || fail "the drawing's PDF folder was written although another folder was chosen"

run merge <<SCRIPT
::dialog 712 check 903 1
::dialog 712 click 1
::file $out/merge/all.pdf
SCRIPT
[ -s "$out/merge/all.pdf" ] || { cat "$out/merge/transcript.txt"; fail "the merged PDF was not made"; }
qpdf --check "$out/merge/all.pdf" >/dev/null || fail "qpdf --check finds all.pdf damaged"
pages=$(pdfinfo "$out/merge/all.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" = 9 ] || fail "all.pdf has $pages pages instead of 9"
for p in 1 5 9; do page_mm "$out/merge/all.pdf" $p 400 280; done

# A folder in the way of the first sheet's file: that sheet fails, the others are written, and the
# user is told that the export failed.
mkdir -p "$out/dwg/DWG/grid01.dxf"
# A sheet that could not be written ends the batch as failed: the host's exit status is 1.
expected_status=1 run dwg <<SCRIPT
::dialog 712 choose 863 6
::dialog 712 png $pictures/dialog_712_dwg.png
::dialog 712 click 1
::msgbox OK
::msgbox OK
SCRIPT
count=$(find "$out/dwg/DWG" -type f -name 'grid0?.dxf' | wc -l)
[ "$count" = 8 ] || { cat "$out/dwg/transcript.txt"; fail "$count drawings instead of 8"; }
grep -q 'DWG文件输出失败' "$out/dwg/transcript.txt" || { cat "$out/dwg/transcript.txt"; fail "the failed export was not reported"; }
/usr/bin/python3 - "$out/dwg/DWG" <<'PY' || fail "a sheet drawing cannot be read back"
import sys, pathlib, ezdxf
for path in sorted(p for p in pathlib.Path(sys.argv[1]).glob("grid0?.dxf") if p.is_file()):
    doc = ezdxf.readfile(path)
    assert len(doc.modelspace()) > 0, path
PY

run preview <<SCRIPT
::dialog 712 rclick 1164 0 0
::menu 32786
::dialog 712 click 1164 6 1
N
::key PgDn
::key PgDn
C
::dialog 712 png $out/preview/after.png
::dialog 712 click 2
SCRIPT
prompts=$(grep -o '预览 [^ ]*\.png \[[^]]*\]' "$out/preview/transcript.txt" | sed 's/^预览 [^ ]* //')
expected=$(printf '%s\n' '[关闭(C)/打印(P)/下一张(N)/上一张(B)]' '[关闭(C)/打印(P)/下一张(N)/上一张(B)]' \
  '[关闭(C)/打印(P)/上一张(B)]')
[ "$prompts" = "$expected" ] || { cat "$out/preview/transcript.txt"; fail "previews were: $prompts"; }
[ -s "$out/preview/after.png" ] || fail "dialog 712 was not shown again after the preview"
book=$(sed -n 's/^打开: \(.*纸张统计\.xlsx\)（.*/\1/p' "$out/preview/transcript.txt")
[ -s "$book" ] || { cat "$out/preview/transcript.txt"; fail "the A4 paper statistics were not written"; }
/usr/bin/python3 -c 'import sys, openpyxl; openpyxl.load_workbook(sys.argv[1])' "$book" ||
  fail "the paper statistics book cannot be read"

expected_status=1 run abort <<SCRIPT
::dialog 712 choose 864 0
::dialog 837 png $pictures/dialog_712_margins.png
::dialog 837 click 2
::dialog 712 click 1
::dialog 712 png $pictures/dialog_712_plotting.png
::dialog 712 click 934
::msgbox YES
SCRIPT
count=$(find "$out/abort/PDF" -name '*.pdf' | wc -l)
[ "$count" = 1 ] || { cat "$out/abort/transcript.txt"; fail "$count PDFs after the abort instead of 1"; }
grep -qF '打印已中断：共 9 张图纸，已写出 1 张。' "$out/abort/transcript.txt" || fail "the stop was not told"
echo "generic batch edited in dialog 712: deleted rows, papers, scales, naming rule, folder, merge, DWG, preview, abort and a sheet no paper holds"
