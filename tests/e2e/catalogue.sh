#!/usr/bin/env bash
# The drawing catalogue as a user makes it: with the title-block library tk/catalogue.tk (the A3
# frame "TK_A3"; columns sequence 900, drawing number 2300, title 9850; rows of 1000; layer "目录")
# the console host with the plug-in runs "ZK_RudavUriz_4" on frame_sheets.dxf, Enter traverses, the
# popup takes "当前模型", dialog 806 lists the four A3 sheets and its button "生 成 目 录" asks for
# the insertion point, which the user picks at -60000,30000. The drawing is saved, and ezdxf reads
# back one row per sheet: sequence numbers 001 to 004 centred in the first column, the drawing
# numbers centred in the second, the title's two lines joined on one line left-aligned a third of a
# row into the third, all on "目录", and the grid of 5 x 4 lines on "Defpoints" from the picked
# point down. Erasing the marker of the sheet "建施-03" first (picked on its bottom edge) drops that
# sheet's row from dialog 806, and the catalogue then lists the other three.
# Usage: catalogue.sh HOST MODULE DRIVERS FIXTURES
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
mkdir -p "$APPDATA/Zenkor"
cp "$fixtures/tk/catalogue.tk" "$APPDATA/Zenkor/BPlot_TK.tk"

# Runs the batch with the lines given before the catalogue is placed; the drawing is saved as
# $out/NAME.dxf.
run() {
  local name=$1
  shift
  cp "$fixtures/frame_sheets.dxf" "$out/$name-sheets.dxf"
  printf '%s\n' ZK_RudavUriz_4 '' '::dialog 605 key Enter' '::move 0,0' "$@" '::dialog 806 click 900' \
    '-60000,30000' SAVEAS "$out/$name.dxf" '::dialog 806 click 2' >"$out/$name.txt"
  "$host" --console --load "$module" --script "$out/$name.txt" "$out/$name-sheets.dxf" >"$out/$name.log" 2>&1 ||
    { cat "$out/$name.log"; fail "the $name run failed"; }
  grep -q '选择插入点：' "$out/$name.log" || { cat "$out/$name.log"; fail "no insertion point was asked for"; }
  [ -s "$out/$name.dxf" ] || { cat "$out/$name.log"; fail "the drawing was not saved"; }
}

# Checks the catalogue of the saved drawing against the drawing numbers expected, one row each.
check() {
/usr/bin/python3 - "$out/$1.dxf" "${@:2}" <<'PY' || { cat "$out/$1.log"; fail "the $1 catalogue read back is not the one asked for"; }
import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
X, Y, B = -60000.0, 30000.0, 1000.0
texts = [t for t in msp.query("TEXT") if t.dxf.layer == "目录"]
lines = [l for l in msp.query("LINE") if l.dxf.layer == "Defpoints"]
rows = {}
for t in texts:
    p = t.dxf.align_point
    row = round((Y - p.y) / B + 0.5)
    assert abs(p.y - (Y - (row - 0.5) * B)) < 1e-6, (t.dxf.text, p)
    rows.setdefault(row, []).append((p.x, t.dxf.text, t.dxf.halign, t.dxf.valign))
expected = set(sys.argv[2:])
count = len(expected)
assert sorted(rows) == list(range(1, count + 1)), sorted(rows)
numbers = set()
for row, cells in sorted(rows.items()):
    cells.sort()
    assert len(cells) == 3, cells
    (x0, seq, h0, v0), (x1, number, h1, v1), (x2, title, h2, v2) = cells
    assert seq == "%03d" % row and abs(x0 - (X + 450)) < 1e-6 and (h0, v0) == (1, 2), cells[0]
    assert abs(x1 - (X + 900 + 1150)) < 1e-6 and (h1, v1) == (1, 2), cells[1]
    assert title == "一层平面图 及详图" and abs(x2 - (X + 3200 + B / 3)) < 1e-6 and (h2, v2) == (0, 2), cells[2]
    numbers.add(number)
assert numbers == expected, numbers
horizontal = sorted(round(Y - l.dxf.start.y) for l in lines if l.dxf.start.y == l.dxf.end.y)
vertical = sorted(round(l.dxf.start.x - X) for l in lines if l.dxf.start.x == l.dxf.end.x)
assert horizontal == [1000 * i for i in range(count + 1)], horizontal
assert vertical == [0, 900, 3200, 13050], vertical
assert all(abs(l.dxf.end.x - l.dxf.start.x) in (0, 13050) for l in lines)
assert all(l.dxf.start.y == Y and l.dxf.end.y == Y - 1000 * count for l in lines if l.dxf.start.x == l.dxf.end.x)
assert "目录" in doc.layers
PY
}

run all
check all 建施-03 建施-04 S/01 建施-10
run erased ERASE 22000,500 ''
check erased 建施-04 S/01 建施-10
echo "catalogue: a row per sheet with sequence number, drawing number and title, and the grid, at the picked point; an erased marker's sheet left out"
