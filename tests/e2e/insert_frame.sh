#!/usr/bin/env bash
# The frame insertion ("ZK_RudavUriz_22") as a user runs it, on graphics.dxf with the frame folders
# of tests/fixtures/make_frame_insert_fixtures.py. Each run opens the chooser, sets the folder, the
# insertion mode, the scale step and the label position in dialog 832 (the label by the position
# picker), chooses a frame and places it:
#   fit4      fitted around the 840 x 594 rectangle at (1000,500) with steps of 10 %, then Tab at the
#             selection prompt and the graphics at (2000,0)-(2300,200): the turned frame;
#   fit1      the same at any scale, label at the upper right;
#   fit0      the same without scaling, label at the lower left;
#   centre1   the L-shaped frame (two nested attribute blocks) by its centre at any scale, Tab in the
#             position drag: the frame turned, then scaled toward the second point; one ATTSYNC per
#             nested attribute block runs afterwards and the queued repeat ends at once;
#   centre0   a.dxf by its centre without scaling, label along the left edge;
#   corner4   the L-shaped frame by its drawing area's corner, Tab in the scale drag, steps of 10 %;
#   corner0   a.dxf by its drawing area's corner without scaling;
#   library   in dialog 832 only a.dxf is listed; adding a frame named "A" is refused as a listed
#             name, "b" as a file that cannot be made (b.DXF exists, not listed), one named "新图框"
#             is written (the clock fixed) and renamed "外框",
#             a.dxf is deleted, "12 %" typed into the step combo, and Escape keeps the settings.
# The placed entities and labels are read back with ezdxf; the written frame file equals
# tests/e2e/expected/frame_file_added.dxf. Pictures of dialog 832 and the position picker go to the
# folder QUORLIN_PICTURES_DIR names (docs/pictures), else to the scratch folder.
# Usage: insert_frame.sh HOST MODULE FIXTURES EXPECTED
set -euo pipefail
host=$1 module=$2 fixtures=$3 expected=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
pictures=${QUORLIN_PICTURES_DIR:-$out/pictures}
mkdir -p "$pictures"

# The chooser's rows and the position picker's cells, as client points.
row() { echo "100,$((32 + 21 * $1))"; }
cell() {
  case $1 in
  0) echo 46,67 ;; 1) echo 16,97 ;; 2) echo 16,37 ;; 3) echo 76,97 ;; 4) echo 76,37 ;;
  5) echo 46,37 ;; 6) echo 46,97 ;; 7) echo 16,67 ;; 8) echo 76,67 ;;
  esac
}
click() { printf '%s\n' "::dialog $1 mouse 0 down $2" "::dialog $1 mouse 0 up $2"; }

# settings FOLDER MODE_RADIO STEP_INDEX LABEL: the chooser's settings row and dialog 832.
settings() {
  click 605 "$(row 0)"
  printf '%s\n' '::dialog 832 click 877' "::folder $1" "::dialog 832 check $2 1" "::dialog 832 choose 978 $3" \
    '::dialog 832 click 200'
  click 605 "$(cell "$4")"
  echo '::dialog 832 click 1'
}

# run NAME [SCRIPT LINES...]: the host on a copy of graphics.dxf in a home of the run's own, the
# drawing saved afterwards.
run() {
  local name=$1
  shift
  local dir=$out/$name
  mkdir -p "$dir/frames" "$dir/lframe"
  cp "$fixtures/frame_insert/library/"* "$dir/frames/"
  cp "$fixtures/frame_insert/l_frame/l.dxf" "$dir/lframe/"
  cp "$fixtures/frame_insert/graphics.dxf" "$dir/graphics.dxf"
  { printf '%s\n' ZOOM E ZK_RudavUriz_22; printf '%s\n' "$@"; printf '%s\n' SAVEAS "$dir/saved.dxf"; } >"$dir/script.txt"
  (
    work=$dir
    source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
    "$host" --console --clock 2026-05-12T08:30:00 --load "$module" --script "$dir/script.txt" \
      "$dir/graphics.dxf" >"$dir/transcript.txt" 2>&1
  ) || { cat "$dir/transcript.txt"; fail "the $name run failed"; }
}

# check NAME: the entities the run added to the drawing against the Python expectations that follow.
check() {
  /usr/bin/python3 - "$out/$1/saved.dxf" "$fixtures/frame_insert/graphics.dxf" || fail "$1: $(cat "$out/$1/transcript.txt")"
}
common_python='
import sys
import ezdxf
from ezdxf import bbox

saved = ezdxf.readfile(sys.argv[1]).modelspace()
before = len(ezdxf.readfile(sys.argv[2]).modelspace())
added = list(saved)[before:]
texts = [e for e in added if e.dxftype() == "TEXT"]
frames = [e for e in added if e.dxftype() != "TEXT"]


def near(a, b, what):
    if abs(a - b) > 1e-6:
        sys.exit(f"{what}: {a} instead of {b}")


def frame_box(entities, x0, y0, x1, y1):
    box = bbox.extents(entities)
    for got, want, what in zip((box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y), (x0, y0, x1, y1),
                               ("min x", "min y", "max x", "max y")):
        near(got, want, what)


def label(text, content, x, y, height, rotation=0.0):
    if text.dxf.text != content:
        sys.exit(f"label {text.dxf.text!r} instead of {content!r}")
    point = text.dxf.align_point if text.dxf.get("halign", 0) or text.dxf.get("valign", 0) else text.dxf.insert
    near(point.x, x, "label x")
    near(point.y, y, "label y")
    near(text.dxf.height, height, "label height")
    near(text.dxf.rotation, rotation, "label rotation")
    if text.dxf.style != "Zenkor":
        sys.exit(f"label style {text.dxf.style}")
'

g=$(awk 'BEGIN { printf "%.10f", 297 / 25 * 0.25 }')

run fit4 "$(settings "$out/fit4/frames" 930 4 2)" "$(click 605 "$(row 2)")" 'W 500,150 1500,850' '' \
  '::key Tab' 'W 1990,-10 2310,210' '' ''
check fit4 <<PY
$common_python
if len(texts) != 2 or len(frames) != 2:
    sys.exit(f"{len(frames)} frames and {len(texts)} labels")
frame_box([frames[0]], 559, 188.15, 1441, 811.85)
label(texts[0], "210%", 559, 818.087, 24.948)
frame_box([frames[1]], 2150 - 148.5 * 1.1, 100 - 210 * 1.1, 2150 + 148.5 * 1.1, 100 + 210 * 1.1)
label(texts[1], "110%", 2150 - 148.5 * 1.1, 100 + (210 + $g) * 1.1, 11.88 * 1.1)
PY

run fit1 "$(settings "$out/fit1/frames" 930 1 4)" "$(click 605 "$(row 2)")" 'W 500,150 1500,850' '' ''
check fit1 <<PY
$common_python
frame_box(frames, 1000 - 424.2, 500 - 299.97, 1000 + 424.2, 500 + 299.97)
label(texts[0], "202.0%", 1000 + 424.2, 500 + (148.5 + $g) * 2.02, 11.88 * 2.02)
PY

run fit0 "$(settings "$out/fit0/frames" 930 0 1)" "$(click 605 "$(row 2)")" 'W 500,150 1500,850' '' ''
check fit0 <<PY
$common_python
frame_box(frames, 790, 351.5, 1210, 648.5)
label(texts[0], "100%", 790, 351.5 - $g, 11.88)
PY

run centre1 "$(settings "$out/centre1/lframe" 928 1 5)" "$(click 605 "$(row 2)")" \
  '::move 100,100' '::key Tab' '::move 1000,500' '1000,500' '::move 1400,800' '1420,797' '::cancel'
check centre1 <<PY
$common_python
s = 420 / 148.5
outline = [e for e in frames if e.dxftype() == "LWPOLYLINE"]
frame_box(outline, 1000 - 148.5 * s, 500 - 210 * s, 1000 + 148.5 * s, 500 + 210 * s)
label(texts[0], "282.8%", 1000, 500 + (210 + $g) * s, 11.88 * s)
references = [e for e in frames if e.dxftype() == "INSERT"]
if sorted(r.dxf.name for r in references) != ["SIGN_ATTRIBS", "TITLE_ATTRIBS"]:
    sys.exit(f"references {[r.dxf.name for r in references]}")
PY
[ "$(grep -c '输入要同步的块的名称' "$out/centre1/transcript.txt")" = 2 ] ||
  fail "not one ATTSYNC per nested attribute block: $(cat "$out/centre1/transcript.txt")"
[ "$(grep -c '点取图框的定位点' "$out/centre1/transcript.txt")" = 2 ] ||
  fail "the queued repeat placed again: $(cat "$out/centre1/transcript.txt")"

run centre0 "$(settings "$out/centre0/frames" 928 0 7)" "$(click 605 "$(row 2)")" '1000,500' '::cancel'
check centre0 <<PY
$common_python
frame_box(frames, 790, 351.5, 1210, 648.5)
label(texts[0], "100%", 790 - $g, 500, 11.88, 90)
PY
! grep -q '输入要同步的块的名称' "$out/centre0/transcript.txt" || fail "ATTSYNC ran for a frame without attributes"

run corner4 "$(settings "$out/corner4/lframe" 929 4 8)" "$(click 605 "$(row 2)")" \
  '3000,3000' '::move 3500,3400' '::key Tab' '::move 3900,3700' '3900,3700' '::cancel'
check corner4 <<PY
$common_python
outline = [e for e in frames if e.dxftype() == "LWPOLYLINE"]
frame_box(outline, 2980.5, 2902.5, 4138.8, 4540.5)
label(texts[0], "390%", 3000 + (148.5 + $g + 3143.5 - 3000) * 3.9, 3000 + 185 * 3.9, 11.88 * 3.9, 90)
PY

run corner0 "$(settings "$out/corner0/frames" 929 0 3)" "$(click 605 "$(row 2)")" '100,100' '::cancel'
check corner0 <<PY
$common_python
frame_box(frames, 100, 100, 520, 397)
label(texts[0], "100%", 520, 100 - $g, 11.88)
PY

# The frame library: listing, add (refused twice, then written), rename, delete, the step typed.
run library "$(settings "$out/library/frames" 928 1 2 | sed '/::dialog 832 click 1$/d')" \
  "::dialog 832 png $pictures/dlg_put_tk_setting_832.png" \
  '::dialog 832 click 200' "::dialog 605 png $pictures/dlg_pos_select.png" "$(click 605 "$(cell 2)")" \
  '::dialog 832 click 897' 'W 500,150 1500,850' '' '::dialog 809 set 202 A' '::dialog 809 click 1' '::msgbox OK' \
  '::dialog 832 click 897' 'W 500,150 1500,850' '' '::dialog 809 set 202 b' '::dialog 809 click 1' '::msgbox OK' \
  '::dialog 832 click 897' 'W 500,150 1500,850' '' '::dialog 809 set 202 新图框' '::dialog 809 click 1' \
  '::dialog 832 click 1164 1 1' '::dialog 809 set 202 外框' '::dialog 809 click 1' \
  '::dialog 832 click 1164 0 2' '::dialog 832 set 978 12 %' '::dialog 832 leave 978' \
  "::dialog 832 png $pictures/dlg_put_tk_setting_832_edited.png" '::dialog 832 key Esc' \
  "$(click 605 "$(row 0)")" '::dialog 832 click 1' \
  '::dialog 605 key Esc'
[ "$(grep -c '图框重名 !' "$out/library/transcript.txt")" = 1 ] || fail "the listed name was not refused"
/usr/bin/python3 - "$out/library/transcript.txt" "$out/library/frames/b.dxf" <<'PY' ||
import sys
text = open(sys.argv[1], encoding="utf-8").read()
sys.exit(f"[文件报错] 文件\n\n{sys.argv[2]}\n\n无法重新生成 !\n\n原因：已有同名文件（不是列出的图框），不覆盖 !" not in text)
PY
  fail "the name of the unlisted file was not refused with the failed write's text"
[ "$(cd "$out/library/frames" && ls | sort | tr '\n' ' ')" = "b.DXF c.txt 外框.dxf " ] ||
  fail "the frame folder holds $(ls "$out/library/frames")"
cmp "$out/library/frames/外框.dxf" "$expected/frame_file_added.dxf" ||
  fail "the frame file written differs from expected/frame_file_added.dxf"
# The settings file ends with the scale step, its custom percent and the label position.
[ "$(tail -n 3 "$out/library/appdata/Zenkor/BPlot_Cfg_ACAD.cfg" | tr -d '\r' | tr '\n' ' ')" = "8 12 2 " ] ||
  fail "the typed step of 12 % was not kept"
