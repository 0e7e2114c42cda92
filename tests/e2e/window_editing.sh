#!/usr/bin/env bash
# Editing by hand in the windowed host, on a virtual X server
# of its own (virtual_display.sh), without a window
# manager or under openbox (WM none|openbox). xdotool types, clicks and moves the mouse.
#   markers   "ZK_RudavUriz_2", Enter, Enter in the popup: while dialog 712 is shown (moved aside)
#             the view shows a red marker in each of the eight sheets of examples/sample.dxf and
#             none outside them, although the markers' layer does not plot. Rows 2, 4 and 6 chosen
#             by clicks with Ctrl held, the mouse over the delete cell of row 4 shows a red cross in
#             the delete cells of all three, and a click there deletes the three: five sheets keep
#             their markers.
#   percent   the frame insertion ("ZK_RudavUriz_22", settings made beforehand by the console host
#             in the same home: the L-shaped frame by its centre at any scale): while the scale is
#             dragged the percentage shows beside the cursor as text, in the text's colour.
#   editing   LINE typed with two points, Enter starts LINE again, QSAVE keeps both lines; U takes
#             the second back; a third LINE, and while it waits for its next point the close box:
#             the save question shows, Esc (取消) keeps the window, the drawing and the command,
#             whose prompt shows again on the command line and whose next point typed draws on;
#             QSAVE writes it. A pull-down opened by a click and
#             closed by Esc gives the keyboard back: U typed then takes the third LINE back. 文件→
#             退出 ends the host (status 0). The saves are read back with ezdxf.
# Usage: virtual_display.sh window_editing.sh HOST MODULE EXAMPLES FIXTURES WM
set -uo pipefail
host=$1 module=$2 examples=$3 fixtures=$4 wm=$5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/scratch_folder.sh"
[ -n "${DISPLAY:-}" ] || fail "no display: run under virtual_display.sh"
python() { /usr/bin/python3 "$@"; }

source "$here/window_helpers.sh"
# How long a wait may take, in seconds.
deadline=${QUORLIN_WINDOW_DEADLINE:-90}
shot() { import -window root "$work/shot-$1.png" || fail "no screenshot"; }
# The host's shown windows whose title matches the pattern.
titled() { xdotool search --all --onlyvisible --pid "$host_pid" --name "$1" 2>/dev/null; }

start_host() {
  local home=$1
  shift
  env HOME="$home" APPDATA="$home/AppData/Roaming" LOCALAPPDATA="$home/AppData/Local" USERPROFILE="$home" \
    XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/config" "$host" "$@" >"$work/host.log" 2>&1 &
  host_pid=$!
  pids+=("$host_pid")
  main_window=""
  shown() { main_window=$(xdotool search --all --onlyvisible --pid "$host_pid" --name '^quorlin-host - ' 2>/dev/null | head -1); [ -n "$main_window" ]; }
  wait_for "the main window" shown
  focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main_window" ]; }
  wait_for "the main window to take the keyboard" focused
  read -r mx my mw mh < <(geometry_of "$main_window")
}
stop_host() {
  kill "$host_pid" 2>/dev/null
  wait "$host_pid" 2>/dev/null
}
typed() {
  xdotool type --delay 40 "$1"
  xdotool key Return
}

if [ "$wm" = openbox ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=("$!")
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_for "openbox" wm_running
fi

# markers: the view with the extents of sample.dxf, before the batch and while 712 is shown.
job=$work/job
mkdir -p "$job"
cp "$examples/sample.dxf" "$job/sample.dxf"
# The cells of 712's list as the console host lays them out, the same as the window shows them:
# "row<TAB>column<TAB>left,top,right,bottom<TAB>text" in the dialog's client coordinates.
printf '%s\n' ZK_RudavUriz_2 '' '::dialog 605 key Enter' "::dialog 712 cells 1164 $work/cells.txt" \
  '::dialog 712 click 2' >"$work/cells-script.txt"
as_user "$(home_for cells)" env QT_QPA_PLATFORM=offscreen "$host" --console --load "$module" \
  --script "$work/cells-script.txt" "$job/sample.dxf" >"$work/host.log" 2>&1 || fail "the console host could not list 712's cells"
cp "$examples/sample.dxf" "$job/sample.dxf"
# The centre "X Y" of a cell (ROW COLUMN) of 712's list, on the screen, with the dialog's client area at DX,DY.
cell_centre() {
  awk -F'\t' -v r="$1" -v c="$2" -v dx="$3" -v dy="$4" '$1 == r && $2 == c { split($3, b, ",")
    print dx + int((b[1] + b[3]) / 2), dy + int((b[2] + b[4]) / 2) }' "$work/cells.txt"
}
person=$(home_for person)
start_host "$person" --load "$module" "$job/sample.dxf"
zoom_to_extents
shot before
typed ZK_RudavUriz_2
xdotool key Return
popup_shown() { [ -n "$(xdotool search --onlyvisible --pid "$host_pid" 2>/dev/null | grep -v "^$main_window\$")" ]; }
wait_for "the traversal popup" popup_shown
xdotool key Return
dialog=""
dialog_shown() { dialog=$(titled '^批打印' | head -1); [ -n "$dialog" ]; }
wait_for "dialog 712" dialog_shown
# The dialog aside, off the view.
xdotool windowmove --sync "$dialog" $((mx + mw + 10)) 0 2>/dev/null || xdotool windowmove "$dialog" $((mx + mw + 10)) 0
# marked N: N of the eight sheets show a red marker, the others none, and there is none outside them.
marked() {
  shot markers && python - "$work/shot-before.png" "$work/shot-markers.png" "$job/sample.dxf" "$mx" "$my" "$mw" "$mh" "$1" \
    >"$work/markers.txt" 2>&1 <<'PY'
import sys
import ezdxf
from ezdxf import bbox
from PIL import Image

before, during = Image.open(sys.argv[1]).convert("RGB"), Image.open(sys.argv[2]).convert("RGB")
x, y, w, h = map(int, sys.argv[4:8])
# The view: the upper part of the main window, under the menu bar.
top, bottom = y + 30, y + int(h * 0.65)
ink = [(i, j) for j in range(top, bottom, 1) for i in range(x, x + w)
       if sum(before.getpixel((i, j))) < 600]
if not ink:
    sys.exit("no drawing in the view")
left, right = min(p[0] for p in ink), max(p[0] for p in ink)
low, high = min(p[1] for p in ink), max(p[1] for p in ink)
doc = ezdxf.readfile(sys.argv[3])
space = doc.modelspace()
extents = bbox.extents(space)
scale = (right - left) / (extents.extmax.x - extents.extmin.x)
def pixel(px, py):
    return left + (px - extents.extmin.x) * scale, high - (py - extents.extmin.y) * scale
# The sheets: the outer frames on layer TK.
sheets = []
for e in space.query("LWPOLYLINE[layer=='TK']"):
    box = bbox.extents([e])
    if box.size.x >= 400:
        (x0, y1), (x1, y0) = pixel(box.extmin.x, box.extmin.y), pixel(box.extmax.x, box.extmax.y)
        sheets.append((x0, y0, x1, y1))
sheets = [s for s in sheets if not any(o != s and o[0] <= s[0] and o[2] >= s[2] and o[1] <= s[1] and o[3] >= s[3] for o in sheets)]
def is_red(colour):
    return colour[0] > 200 and max(colour[1:]) < 80
# Red where the view had none before the batch.
red = [(i, j) for j in range(top, bottom) for i in range(x, x + w)
       if is_red(during.getpixel((i, j))) and not is_red(before.getpixel((i, j)))]
inside = lambda p, s, m=2: s[0] - m <= p[0] <= s[2] + m and s[1] - m <= p[1] <= s[3] + m
outside = [p for p in red if not any(inside(p, s) for s in sheets)]
empty = [s for s in sheets if not any(inside(p, s, 0) for p in red)]
print(f"{len(sheets)} sheets, {len(red)} red pixels, {len(outside)} outside the sheets, {len(empty)} sheets without")
if len(sheets) != 8 or not red or outside or len(sheets) - len(empty) != int(sys.argv[8]):
    sys.exit(1)
PY
}
told="$work/markers.txt" wait_for "red markers in each sheet" marked 8
# The dialog back in sight; rows 2, 4 and 6 chosen by a click and two clicks with Ctrl held.
xdotool windowmove --sync "$dialog" 0 0 2>/dev/null || xdotool windowmove "$dialog" 0 0
read -r dx dy _ _ < <(geometry_of "$dialog")
for row in 1 3 5; do
  [ "$row" = 1 ] || xdotool keydown ctrl
  read -r cx cy < <(cell_centre "$row" 0 "$dx" "$dy")
  xdotool mousemove --sync "$cx" "$cy" click 1
  [ "$row" = 1 ] || xdotool keyup ctrl
done
# Over the delete cell of row 4, the three chosen rows show a red cross in their delete cells.
read -r cx cy < <(cell_centre 3 3 "$dx" "$dy")
xdotool mousemove --sync "$cx" "$cy"
crossed() {
  shot crosses && python - "$work/shot-crosses.png" "$work/cells.txt" "$dx" "$dy" >"$work/crosses.txt" 2>&1 <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
dx, dy = int(sys.argv[3]), int(sys.argv[4])
red = {}
for line in open(sys.argv[2], encoding="utf-8"):
    row, column, box = line.split("\t")[:3]
    if column != "3":
        continue
    left, top, right, bottom = (int(v) for v in box.split(","))
    red[int(row)] = sum(1 for j in range(dy + top, dy + bottom) for i in range(dx + left, dx + right)
                        if shot.getpixel((i, j))[0] > 200 and max(shot.getpixel((i, j))[1:]) < 80)
crossed = sorted(row for row, count in red.items() if count > 5)
print(f"red crosses in rows {crossed}")
sys.exit(0 if crossed == [1, 3, 5] else 1)
PY
}
told="$work/crosses.txt" wait_for "red crosses in the three chosen rows" crossed
xdotool click 1
# The dialog aside again, the mouse off it: three sheets lost their markers with their rows.
xdotool mousemove --sync $((mx + 20)) $((my + mh - 60))
xdotool windowmove --sync "$dialog" $((mx + mw + 10)) 0 2>/dev/null || xdotool windowmove "$dialog" $((mx + mw + 10)) 0
told="$work/markers.txt" wait_for "red markers in five sheets" marked 5
stop_host

# percent: the settings of the frame insertion, by the console host in the same home.
frames=$work/frames
mkdir -p "$frames/lframe"
cp "$fixtures/frame_insert/l_frame/l.dxf" "$frames/lframe/"
cp "$fixtures/frame_insert/graphics.dxf" "$frames/graphics.dxf"
inserter=$(home_for inserter)
printf '%s\n' ZK_RudavUriz_22 '::dialog 605 mouse 0 down 100,32' '::dialog 605 mouse 0 up 100,32' \
  '::dialog 832 click 877' "::folder $frames/lframe" '::dialog 832 check 928 1' '::dialog 832 choose 978 1' \
  '::dialog 832 click 1' '::dialog 605 key Esc' >"$work/settings.txt"
as_user "$inserter" env QT_QPA_PLATFORM=offscreen "$host" --console --load "$module" --script "$work/settings.txt" \
  "$frames/graphics.dxf" >"$work/host.log" 2>&1 || fail "the console host could not keep the frame settings"
start_host "$inserter" --load "$module" "$frames/graphics.dxf"
typed ZOOM
xdotool key Return
# The cursor rests in the view; the chooser opens under it.
xdotool mousemove --sync $((mx + mw / 2)) $((my + 200))
typed ZK_RudavUriz_22
chooser=""
chooser_shown() { chooser=$(xdotool search --onlyvisible --pid "$host_pid" 2>/dev/null | grep -v "^$main_window\$" | head -1); [ -n "$chooser" ]; }
wait_for "the frame chooser" chooser_shown
read -r cx cy _ _ < <(geometry_of "$chooser")
# The frame: the chooser's third row.
xdotool mousemove --sync $((cx + 100)) $((cy + 74)) click 1
chooser_gone() { ! xdotool search --onlyvisible --pid "$host_pid" 2>/dev/null | grep -qx "$chooser"; }
wait_for "the chooser to close" chooser_gone
# The position by a click, then the scale dragged toward a point.
xdotool mousemove --sync $((mx + 300)) $((my + 250))
xdotool mousemove --sync $((mx + 310)) $((my + 255)) click 1
xdotool mousemove --sync $((mx + 400)) $((my + 300))
xdotool mousemove --sync $((mx + 450)) $((my + 320))
percent() {
  shot percent && python - "$work/shot-percent.png" $((mx + 450)) $((my + 320)) >"$work/percent.txt" 2>&1 <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
cx, cy = int(sys.argv[2]), int(sys.argv[3])
# The text's colour (90, 180, 30), right of the cursor, about a text height (21 px) tall.
count = sum(1 for j in range(cy - 20, cy + 20) for i in range(cx, cx + 120) if shot.getpixel((i, j)) == (90, 180, 30))
print(f"{count} pixels of the text's colour")
sys.exit(0 if count >= 40 else 1)
PY
}
told="$work/percent.txt" wait_for "the percentage beside the cursor" percent
xdotool key Escape
stop_host

# editing: LINE, Enter repeats it, U takes back, the close box asks and 取消 keeps.
drawing=$work/edit/lines.dxf
mkdir -p "$work/edit"
python - "$drawing" <<'PY' || fail "no drawing to edit"
import sys
import ezdxf
doc = ezdxf.new("R2018")
doc.modelspace().add_circle((50, 50), 60, dxfattribs={"color": 5})
doc.set_modelspace_vport(height=200, center=(50, 50))
doc.saveas(sys.argv[1])
PY
editor=$(home_for editor)
start_host "$editor" "$drawing"
saved_lines() {
  python - "$drawing" "$@" <<'PY'
import sys
import ezdxf
lines = sorted((round(l.dxf.start.x), round(l.dxf.start.y), round(l.dxf.end.x), round(l.dxf.end.y))
               for l in ezdxf.readfile(sys.argv[1]).modelspace().query("LINE"))
want = sorted(tuple(map(int, w.split(","))) for w in sys.argv[2:])
print(lines)
sys.exit(0 if lines == want else 1)
PY
}
save() {
  local before
  before=$(inode_of "$drawing")
  typed QSAVE
  written() { [ "$(inode_of "$drawing")" != "$before" ]; }
  wait_for "QSAVE" written
}
typed LINE
typed 0,0
typed 100,100
xdotool key Return
# Enter at the idle command line: LINE again.
xdotool key Return
typed 0,100
typed 100,0
xdotool key Return
save
saved_lines 0,0,100,100 0,100,100,0 >"$work/lines.txt" || fail "LINE and Enter did not draw both lines: $(cat "$work/lines.txt")"
typed U
save
saved_lines 0,0,100,100 >"$work/lines.txt" || fail "U did not take the second line back: $(cat "$work/lines.txt")"
typed LINE
typed 50,0
typed 50,100
python "$here/window_messages.py" close "$main_window" || fail "could not press the close box"
question=""
asked() { question=$(titled '^quorlin-host$' | head -1); [ -n "$question" ]; }
wait_for "the question whether to save the changes" asked
xdotool key Escape
answered() { [ -z "$(titled '^quorlin-host$')" ]; }
wait_for "the question to close" answered
kill -0 "$host_pid" 2>/dev/null || fail "取消 ended the host"
# The question's line went to the command line; LINE's prompt shows again below it.
wait_for "LINE's prompt to show again after 取消" command_line_ends "指定下一点或 [放弃(U)]:"
grep -q "^\[quorlin-host\] 是否将改动保存到 .*lines\.dxf？\$" "$work/command-line.txt" ||
  fail "the command line does not show the question above the prompt"
[ -n "$(titled '^quorlin-host - lines.dxf')" ] ||
  fail "取消 did not keep the main window"
# LINE still waits: the next point draws on.
typed 0,50
xdotool key Return
save
saved_lines 0,0,100,100 50,0,50,100 50,100,0,50 >"$work/lines.txt" ||
  fail "取消 did not keep the drawing and the waiting LINE: $(cat "$work/lines.txt")"
# The 文件 pull-down opened by a click and closed by Esc: what is typed next reaches the input line.
pulldown=""
pulled() { pulldown=$(xdotool search --onlyvisible --pid "$host_pid" 2>/dev/null | grep -v "^$main_window\$" | head -1); [ -n "$pulldown" ]; }
xdotool mousemove --sync $((mx + 28)) $((my + 11)) click 1
wait_for "the 文件 pull-down" pulled
xdotool key Escape
pulled_back() { ! pulled; }
# Closing the pull-down queues the call that gives the input line the keyboard back, which runs
# before the window reads any key typed once the pull-down is gone.
wait_for "the pull-down to close" pulled_back
typed U
save
saved_lines 0,0,100,100 >"$work/lines.txt" || fail "U typed after the pull-down did not run: $(cat "$work/lines.txt")"
# 文件→退出, the pull-down's last item: the drawing has no changes, the host ends with status 0.
xdotool mousemove --sync $((mx + 28)) $((my + 11)) click 1
wait_for "the 文件 pull-down" pulled
read -r px py _ ph < <(geometry_of "$pulldown")
xdotool mousemove --sync $((px + 30)) $((py + ph - 14)) click 1
# Ended: gone or a zombie not yet reaped.
ended() { local state; state=$(ps -o stat= -p "$host_pid" 2>/dev/null); [ -z "$state" ] || [ "${state:0:1}" = Z ]; }
wait_for "文件→退出 to end the host" ended
wait "$host_pid"
status=$?
[ "$status" = 0 ] || fail "文件→退出 ended the host with status $status"
echo "windowed editing ($wm): the markers of 712 in the sheets, the frame scale as text at the cursor, LINE repeated by Enter, U, the save question on close, the keyboard back after a pull-down, 文件→退出"
