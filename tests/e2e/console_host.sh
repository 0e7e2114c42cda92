#!/usr/bin/env bash
# What the console host shows a person at a terminal and writes into a log, as users run batches:
#   progress  the generic batch on range_grid.dxf (nine sheets): standard error holds one line per
#             step of the batch dialog's bar, "[批打印至文件] k/9 gridNN.pdf" for k = 1 .. 9 in order,
#             after the lines of frame recognition's progress window, the last at 10/10; standard
#             output, the command line, holds none of them. On a terminal (script(1) gives one) the
#             steps are one line redrawn in place ("\r", erase to the end of the line) and wiped
#             before the command line goes on.
#   quiet     with XDG_RUNTIME_DIR unset, neither Qt's runtime-folder note nor "This plugin does
#             not support raise()" reaches either stream; nor does the note that the runtime folder
#             XDG_RUNTIME_DIR names cannot be made, on LINE drawn on the same drawing.
#   menu      dialog 806's right-click menu, answered through the dialog itself, runs its three
#             reports while the command line waits for the next line: the paper statistics, the
#             file list and the catalogue of the four sheets of frame_batch.dxf, read back with
#             openpyxl.
# Usage: console_host.sh HOST MODULE DRIVERS FIXTURES
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"

# The generic batch on the grid, into a log.
mkdir -p "$work/log"
plot_home "$work/log" "$drivers"
cp "$fixtures/range_grid.dxf" "$work/log/grid.dxf"
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 1' >"$work/batch.txt"
(cd "$work/log" && env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen \
  "$host" --console --load "$module" --script "$work/batch.txt" grid.dxf </dev/null >out.txt 2>err.txt) ||
  { cat "$work/log/out.txt" "$work/log/err.txt"; fail "the batch failed"; }
for n in 1 2 3 4 5 6 7 8 9; do echo "[批打印至文件] $n/9 grid0$n.pdf"; done >"$work/steps.txt"
grep -F '[批打印至文件]' "$work/log/err.txt" | diff "$work/steps.txt" - ||
  fail "standard error does not show the nine steps of the batch in order"
grep -q '^\[计算图框\.*\] [0-9]*/10$' "$work/log/err.txt" || fail "no step of frame recognition's progress window"
[ "$(grep '^\[计算图框' "$work/log/err.txt" | tail -1)" = "[计算图框............] 10/10" ] ||
  fail "frame recognition's counter stopped before its end: $(grep '^\[计算图框' "$work/log/err.txt")"
grep -q '\[批打印至文件\]\|\[计算图框' "$work/log/out.txt" && fail "progress reached the command line's output"
grep -q 'XDG_RUNTIME_DIR\|QStandardPaths\|does not support' "$work/log/out.txt" "$work/log/err.txt" &&
  fail "Qt's own notes reached the output: $(grep -h 'XDG_RUNTIME_DIR\|QStandardPaths\|does not support' "$work/log/"*.txt)"
printf '%s\n' LINE 0,0 10,10 '' >"$work/line.txt"
(cd "$work/log" && XDG_RUNTIME_DIR="$work/missing/runtime" QT_QPA_PLATFORM=offscreen \
  "$host" --console --script "$work/line.txt" grid.dxf </dev/null >line-out.txt 2>line-err.txt) ||
  { cat "$work/log/line-out.txt" "$work/log/line-err.txt"; fail "LINE failed"; }
grep -q 'QStandardPaths\|runtime' "$work/log/line-out.txt" "$work/log/line-err.txt" &&
  fail "the runtime folder's note reached the output: $(cat "$work/log/line-"*.txt)"

# The same batch on a terminal.
if command -v script >/dev/null; then
  mkdir -p "$work/tty"
  plot_home "$work/tty" "$drivers"
  cp "$fixtures/range_grid.dxf" "$work/tty/grid.dxf"
  (cd "$work/tty" && QT_QPA_PLATFORM=offscreen script -qec \
    "'$host' --console --load '$module' --script '$work/batch.txt' grid.dxf" typescript </dev/null >/dev/null) ||
    fail "the batch on a terminal failed"
  /usr/bin/python3 - "$work/tty/typescript" <<'PY' || fail "the terminal does not show the steps in place"
import sys
text = open(sys.argv[1], encoding="utf-8", errors="replace", newline="").read()
steps = [f"\r\x1b[K[批打印至文件] {n}/9 grid0{n}.pdf" for n in range(1, 10)]
at = 0
for step in steps:
    at = text.find(step, at)
    assert at >= 0, f"no step drawn in place: {step!r}"
assert "[批打印至文件] 9/9 grid09.pdf\r\x1b[K" in text, "the last step is not wiped before the command line goes on"
assert "[批打印至文件] 1/9 grid01.pdf\r\n" not in text, "a step stands on a line of its own on the terminal"
PY
fi

# Dialog 806's menu: the three reports.
mkdir -p "$work/menu/tmp"
plot_home "$work/menu" "$drivers"
mkdir -p "$work/menu/home/AppData/Roaming/Zenkor"
cp "$fixtures/frame_batch.tk" "$work/menu/home/AppData/Roaming/Zenkor/BPlot_TK.tk"
cp "$fixtures/frame_batch.dxf" "$work/menu/fb.dxf"
printf '%s\n' ZK_RudavUriz_4 '' '::dialog 605 key Enter' \
  '::dialog 806 rclick 1164 0 1' '::menu 按A4标准统计纸张数' \
  '::dialog 806 rclick 1164 1 1' '::menu 32797' \
  '::dialog 806 rclick 1164 2 1' '::menu 32798' '::dialog 806 click 2' >"$work/menu.txt"
(cd "$work/menu" && TMPDIR=$work/menu/tmp QT_QPA_PLATFORM=offscreen \
  "$host" --console --load "$module" --script "$work/menu.txt" fb.dxf </dev/null >out.txt 2>err.txt) ||
  { cat "$work/menu/out.txt" "$work/menu/err.txt"; fail "the frame-type batch failed"; }
# Each report names its book on the command line: a new file in the temporary folder.
books=()
for book in 纸张统计 文件清单 "目 录"; do
  path=$(sed -n "s|^打开: \($work/menu/tmp/.*/$book\.xlsx\)（未打开：控制台模式）\$|\1|p" "$work/menu/out.txt")
  [ -s "$path" ] || { cat "$work/menu/out.txt"; fail "the menu did not run the report $book"; }
  books+=("$path")
done
/usr/bin/python3 - "${books[@]}" <<'PY' || fail "the reports do not hold the four sheets"
import sys
import openpyxl
paths = dict(zip(["纸张统计", "文件清单", "目 录"], sys.argv[1:]))
def rows(name):
    sheet = openpyxl.load_workbook(paths[name]).active
    return [row for row in sheet.iter_rows(values_only=True) if any(v is not None for v in row)]
stats = rows("纸张统计")
assert [r[1:4] for r in stats if r[0] == 1] == [("A3", 4, 2)], stats
files = rows("文件清单")
assert [r[4] for r in files[2:]] == ["结施-01", "结施-02", "结施-03", "结施-04"], files
catalogue = rows("目 录")
assert [r[1:] for r in catalogue[2:]] == [("结施-01", "基础平面图"), ("结施-02", "二层平面图"),
                                          ("结施-03", "三层平面图"), ("结施-04", "四层平面图")], catalogue
PY
echo "console host: batch steps on standard error (in place on a terminal), no Qt notes, dialog 806's menu runs its three reports"
