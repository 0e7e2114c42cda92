#!/usr/bin/env bash
# The frame-type batch to files as a user runs it: on frame_batch.dxf (four title-block frames
# "TK_FB", tests/fixtures/make_frame_batch_fixtures.py) with the library frame_batch.tk as the
# user's title-block library, the console host with the plug-in runs "ZK_RudavUriz_4", Enter
# traverses, the traversal popup takes "当前模型" with Enter, and dialog 806 lists the four sheets
# by frame priority and drawing number. Runs:
#   plot      a revision typed in its cell (written back into the title block), every drawing
#             number renumbered from the column header, serial numbers with the prefix "???-" (the
#             drawing's name) and the order by position set with button 899; OK plots four A3 PDFs
#             named by the rule in the new order; the drawing saved afterwards holds the new texts;
#   merged    rows 2 and 3 chosen with Ctrl and deleted by a click on the delete cell of row 3,
#             "合并PDF" checked, OK: one PDF of the two sheets left in list order;
#   serial    serial numbers switched on, the first row deleted: the later rows' numbers follow;
#   abort     the abort button pressed while the first sheet plots, and Yes: one PDF, the stop
#             told with the count of sheets written, and status 1;
#   preview   the first row previewed, then the next one from inside the preview;
#   stamps    "打印印章" checked, the registration stamp chosen in the stamp dialog: every page shows
#             it at the title block's registration position, and the drawing keeps no picture;
#   catalogue button 900 and a picked point: the catalogue table in the saved drawing;
#   cancel    the formats JPG (background colour swatch) and DWG (save as block) chosen, then
#             Cancel: nothing plotted.
# Pictures of the dialog go to the folder QUORLIN_PICTURES_DIR names (docs/pictures), else to the
# scratch folder.
# Usage: frame_batch.sh HOST MODULE DRIVERS FIXTURES
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pictures=${QUORLIN_PICTURES_DIR:-$out/pictures}
mkdir -p "$pictures"

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
# A run ends with status 0 unless expected_status says otherwise.
run() {
  local name=$1
  shift
  local home=$out/$name/home
  plot_home "$out/$name" "$drivers"
  mkdir -p "$home/AppData/Roaming/Zenkor"
  cp "$fixtures/frame_batch.tk" "$home/AppData/Roaming/Zenkor/BPlot_TK.tk"
  cp "$fixtures/frame_batch.zklib2" "$home/AppData/Roaming/Zenkor/Stamp.zklib2"
  cp "$fixtures/frame_batch.dxf" "$out/$name/fb.dxf"
  # "::move" ends the lines the command's message pumps take: the dialog opens when it has ended.
  printf '%s\n' ZK_RudavUriz_4 '' '::dialog 605 key Enter' '::move 0,0' "$@" >"$out/$name/script.txt"
  local status=0
  "$host" --console --load "$module" --script "$out/$name/script.txt" "$out/$name/fb.dxf" \
    >"$out/$name/transcript.txt" 2>&1 || status=$?
  [ $status = "${expected_status:-0}" ] ||
    { cat "$out/$name/transcript.txt"; fail "the $name run ended with status $status"; }
}

# A PDF of one A3 landscape page (within 0.5 mm) that qpdf finds sound.
check_a3() {
  local pdf=$1
  [ -s "$pdf" ] || fail "$(basename "$pdf") was not made"
  qpdf --check "$pdf" >/dev/null || fail "qpdf --check finds $(basename "$pdf") damaged"
  local size
  size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
  awk -v size="$size" 'BEGIN { split(size, pt, " "); dw = pt[1] * 25.4 / 72 - 420; dh = pt[2] * 25.4 / 72 - 297
    exit !(size != "" && dw * dw <= 0.25 && dh * dh <= 0.25) }' || fail "$(basename "$pdf") is $size pts, not A3"
}

run cancel "::dialog 806 png $pictures/dlg_bplot2.png" '::dialog 806 choose 866 2' \
  "::dialog 806 png $pictures/dlg_bplot2_jpg.png" '::dialog 806 choose 866 6' \
  "::dialog 806 png $pictures/dlg_bplot2_dwg.png" '::dialog 806 click 2'
[ -z "$(find "$out/cancel" -name '*.pdf')" ] || fail "Cancel plotted"

run plot \
  '::dialog 806 click 1164 3 7' '::dialog 809 set 202 C' '::dialog 809 click 1' \
  '::dialog 806 header 1164 6' '::dialog 826 set 216 S-' '::dialog 826 set 217 11' '::dialog 826 click 1' \
  '::dialog 806 click 899' '::dialog 807 check 900 1' '::dialog 807 set 216 ???-' '::dialog 807 check 874 1' \
  '::dialog 807 click 1' "::dialog 806 png $pictures/dlg_bplot2_edited.png" '::dialog 806 click 1' \
  '::cancel' SAVEAS "$out/plot/saved.dxf"
expected=(fb-01_S-13_A_三层平面图 fb-02_S-11_A_基础平面图 fb-03_S-14_C_四层平面图 fb-04_S-12_A_二层平面图)
count=$(find "$out/plot/PDF" -name '*.pdf' | wc -l)
[ "$count" = 4 ] || { ls "$out/plot/PDF"; fail "$count PDFs instead of 4"; }
for name in "${expected[@]}"; do
  check_a3 "$out/plot/PDF/$name.pdf"
done
/usr/bin/python3 - "$out/plot/saved.dxf" <<'PY' || fail "the title blocks do not hold the edited texts"
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
found = {}
for ref in doc.modelspace().query("INSERT[name=='TK_FB']"):
    found[round(ref.dxf.insert.x)] = {a.dxf.tag: a.dxf.text for a in ref.attribs}
want = {0: ("S-13", "A"), 50000: ("S-11", "A"), 100000: ("S-14", "C"), 150000: ("S-12", "A")}
for x, (number, revision) in want.items():
    got = found.get(x, {})
    if (got.get("DWG_NO"), got.get("REV")) != (number, revision):
        sys.exit(f"frame at {x}: {got}")
PY

run merged '::dialog 806 click 1164 1 0' '::dialog 806 click 1164 2 0 ctrl' '::dialog 806 click 1164 2 3' \
  '::dialog 806 check 903 1' "::dialog 806 png $pictures/dlg_bplot2_merged.png" \
  '::dialog 806 click 1' "::file $out/merged/all.pdf"
merged=$out/merged/all.pdf
[ -s "$merged" ] || { cat "$out/merged/transcript.txt"; fail "the merged PDF was not made"; }
qpdf --check "$merged" >/dev/null || fail "qpdf --check finds the merged PDF damaged"
pages=$(pdfinfo "$merged" | sed -n 's/^Pages: *//p')
[ "$pages" = 2 ] || fail "the merged PDF has $pages pages, not 2"
page=1
for number in 结施-01 结施-04; do
  pdftotext -f $page -l $page "$merged" - | grep -q -- "$number" || fail "page $page does not show $number"
  page=$((page + 1))
done

run serial '::dialog 806 click 899' '::dialog 807 check 900 1' '::dialog 807 click 1' '::dialog 806 click 1164 0 3' \
  '::dialog 806 click 1'
for name in 01_结施-02_A_二层平面图 02_结施-03_A_三层平面图 03_结施-04_B_四层平面图; do
  check_a3 "$out/serial/PDF/$name.pdf"
done
[ "$(find "$out/serial/PDF" -name '*.pdf' | wc -l)" = 3 ] || fail "the serial run made $(ls "$out/serial/PDF")"

# A stop by the user ends the batch as failed, saying how many of its sheets were written.
expected_status=1 run abort '::dialog 806 click 1' "::dialog 806 png $pictures/dlg_bplot2_plotting.png" \
  '::dialog 806 click 934' '::msgbox YES'
grep -qF '打印已中断：共 4 张图纸，已写出 1 张。' "$out/abort/transcript.txt" || fail "the stop was not told"
[ "$(ls "$out/abort/PDF")" = 结施-01_A_基础平面图.pdf ] || fail "the aborted run made: $(ls "$out/abort/PDF")"
grep -q '\[Zenkor\] 是否中断打印 ？' "$out/abort/transcript.txt" || fail "the abort was not asked about"

run preview '::dialog 806 click 1164 0 1' N C '::dialog 806 click 2'
[ "$(grep -c '^预览 ' "$out/preview/transcript.txt")" = 2 ] || { cat "$out/preview/transcript.txt"; fail "not two previews"; }
grep -q '上一张(B)' "$out/preview/transcript.txt" || fail "the second preview does not step back"

run stamps '::dialog 806 check 864 1' '::dialog 806 click 1' "::dialog 822 png $pictures/dlg_bplot2_stamps.png" \
  '::dialog 822 check 942 1' '::dialog 822 click 1' '::cancel' SAVEAS "$out/stamps/saved.dxf"
for pdf in "$out"/stamps/PDF/*.pdf; do
  check_a3 "$pdf"
  pdftoppm -r 20 -f 1 -l 1 "$pdf" "$out/stamps/page"
  /usr/bin/python3 - "$out"/stamps/page*.ppm <<'PY' || fail "$(basename "$pdf") has no red stamp at the registration position"
import sys
data = open(sys.argv[1], "rb").read()
fields = data.split(maxsplit=4)
width = int(fields[1])
pixels = fields[4]
# The registration stamp's centre: 50 mm from the left, 30 mm above the bottom of the A3 page.
x, y = round(50 / 25.4 * 20), round((297 - 30) / 25.4 * 20)
r, g, b = pixels[3 * (y * width + x): 3 * (y * width + x) + 3]
sys.exit(0 if r > 200 and g < 60 and b < 60 else f"pixel ({x}, {y}) is {r, g, b}")
PY
  rm -f "$out"/stamps/page*.ppm
done
[ "$(find "$out/stamps/PDF" -name '*.pdf' | wc -l)" = 4 ] || fail "the stamps run made $(ls "$out/stamps/PDF")"
/usr/bin/python3 - "$out/stamps/saved.dxf" <<'PY' || fail "the stamp pictures stayed in the drawing"
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
images = list(doc.modelspace().query("IMAGE"))
sys.exit(f"{len(images)} images left" if images else 0)
PY

run catalogue '::dialog 806 click 900' '::move 0,-5000' '0,-5000' '::dialog 806 click 2' SAVEAS "$out/catalogue/saved.dxf"
/usr/bin/python3 - "$out/catalogue/saved.dxf" <<'PY' || fail "the catalogue is not in the drawing as listed"
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
rows = {}
for text in doc.modelspace().query("TEXT"):
    if text.dxf.insert.y < 0:
        rows.setdefault(round(text.dxf.insert.y), []).append((text.dxf.insert.x, text.dxf.text))
table = [[t for _, t in sorted(cells)] for _, cells in sorted(rows.items(), reverse=True)]
want = [["01", "结施-01", "基础平面图"], ["02", "结施-02", "二层平面图"], ["03", "结施-03", "三层平面图"],
        ["04", "结施-04", "四层平面图"]]
if table != want:
    sys.exit(f"catalogue rows {table}")
PY

echo "frame-type batch: dialog 806 edited through its cells, header and numbering dialog, plotted as named" \
  "A3 PDFs in order, merged into one, and its catalogue drawn; Cancel plots nothing"
