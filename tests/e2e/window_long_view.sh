#!/usr/bin/env bash
# A sheet that takes long to draw and to plot, by hand in the windowed host with the plug-in, on a
# virtual X server of its own (virtual_display.sh), without a window manager: long_sheet.dxf
# (tests/fixtures/make_block_array_sheets.py) holds a billion copies of a block that draw, all in
# the view the host opens on, and plot.
#   the view   once the host is seen drawing them, Esc ends the drawing and the command line says
#              so; LINE typed next shows its prompt, and the view is not drawn again before it
#              (an Esc then cancels LINE without stopping another drawing); the view keeps what
#              it drew.
#   the batch  the plug-in's generic batch (ZK_RudavUriz_2, Enter, Enter in popup 605, 打 印 in
#              dialog 712) plots the sheet; once the host is seen plotting, Esc pressed in dialog 712
#              stops that sheet's plot ("*取消*"), the batch asks "是否中断打印 ？", 是 stops it, the
#              command line says no sheet was written, and no PDF is there.
# The host is then closed.
#   a line typed   a second host on the same sheet: once it is seen drawing the view, LINE typed is
#              taken at once: its prompt shows within seconds, before the drawing could end (the
#              command line has no word of the view's bound before it).
#   the close box  a third host on the same sheet: once it is seen drawing the view, the close box
#              ends the drawing and the host, within a second of processor time (the drawing has
#              seconds more to paint).
# Usage: virtual_display.sh window_long_view.sh HOST MODULE FIXTURES
set -uo pipefail
host=$1 module=$2 fixtures=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
examples=$(cd "$fixtures/../../examples" && pwd)
source "$here/scratch_folder.sh"
[ -n "${DISPLAY:-}" ] || fail "no display: run under virtual_display.sh"
source "$here/window_helpers.sh"
# How long a wait may take, in seconds.
deadline=${QUORLIN_WINDOW_DEADLINE:-90}
host_pid=""
host_runs() {
  local state
  [ -n "$host_pid" ] || return 0
  state=$(ps -o stat= -p "$host_pid" 2>/dev/null)
  [ -n "$state" ] && [ "${state:0:1}" != Z ] || fail "the host ended while the test waited for $1"
}
typed() {
  xdotool type --delay 40 "$1"
  xdotool key Return
}
# The processor time the host has taken so far, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$host_pid/stat"; }
# Whether the host has taken a second of processor time since `start` (ticks): drawing the billion
# copies, or plotting them, keeps it busy for far longer than the test waits.
working() { (($(ticks) - start >= 100)); }
# Whether the host shows a window whose title is the pattern given; its id in `found`.
found=""
titled() {
  found=$(xdotool search --all --onlyvisible --pid "$host_pid" --name "$1" 2>/dev/null | head -1)
  [ -n "$found" ]
}
has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
cp "$fixtures/long_sheet.dxf" "$work/long_sheet.dxf"
person=$(home_for person)
env HOME="$person" APPDATA="$person/AppData/Roaming" LOCALAPPDATA="$person/AppData/Local" USERPROFILE="$person" \
  XDG_RUNTIME_DIR="$person/runtime" XDG_CONFIG_HOME="$person/config" "$host" --load "$module" "$work/long_sheet.dxf" \
  >"$work/host.log" 2>&1 &
host_pid=$!
pids+=("$host_pid")
wait_for "the main window" titled '^quorlin-host - '
main_window=$found
wait_for "the main window to take the keyboard" has_keyboard "$main_window"

# The view.
start=$(ticks)
wait_for "the host to draw the view" working
xdotool key Escape
wait_for "the view's drawing to stop" command_line_says "已按 Esc 键中断视图的绘制，视图只显示已画出的部分。"
typed LINE
wait_for "LINE's prompt after Esc" command_line_ends "指定第一个点:"
xdotool key Escape
wait_for "LINE to be cancelled" command_line_ends "指定第一个点: *取消*"
grep -A1 -xF "命令: LINE" "$work/command-line.txt" >"$work/line.txt"
printf '%s\n' "命令: LINE" "指定第一个点: *取消*" | cmp -s - "$work/line.txt" ||
  fail "the view was drawn again before LINE's prompt"
import -window root "$work/view.png" || fail "no screenshot"
read -r mx my mw mh < <(geometry_of "$main_window")
/usr/bin/python3 - "$work/view.png" "$mx" "$my" "$mw" "$mh" <<'PY' || fail "the view shows nothing of what it drew"
import sys
from PIL import Image

shot = Image.open(sys.argv[1]).convert("RGB")
x, y, w, h = map(int, sys.argv[2:6])
# The view: the upper part of the main window, under the menu bar.
ink = sum(1 for j in range(y + 30, y + int(h * 0.6), 2) for i in range(x, x + w, 2)
          if sum(shot.getpixel((i, j))) < 600)
sys.exit(0 if ink > 100 else 1)
PY

# The batch, the view first zoomed away from the copies: erasing the batch's markers at 打 印
# draws it again, quickly there.
for line in ZOOM W 1000,1000 1100,1100; do typed "$line"; done
wait_for "the zoom" command_line_ends "指定对角点: 1100,1100"
typed ZK_RudavUriz_2
xdotool key Return
# Popup 605, the host's second window, takes Enter (traverse the model and layouts).
popup() { [ "$(xdotool search --onlyvisible --pid "$host_pid" 2>/dev/null | wc -l)" -ge 2 ]; }
wait_for "popup 605" popup
xdotool key Return
wait_for "dialog 712" titled '^批打印至文件$'
dialog=$found
read -r dx dy dw dh < <(geometry_of "$dialog")
# "打 印" (IDOK at 298,266 dialog units, 62 x 18).
start=$(ticks)
xdotool mousemove --sync $((dx + 493)) $((dy + 412)) click 1
wait_for "the sheet to plot" working
wait_for "dialog 712 to have the keyboard" has_keyboard "$dialog"
xdotool key Escape
wait_for "the batch's stop question" titled '^Zenkor$'
wait_for "the question to have the keyboard" has_keyboard "$found"
# 是, the box's default button.
xdotool key Return
wait_for "the batch to stop" command_line_says "打印已中断：共 1 张图纸，已写出 0 张。"
grep -B1 -A1 -xF "[Zenkor] 是否中断打印 ？" "$work/command-line.txt" >"$work/asked.txt"
printf '%s\n' "*取消*" "[Zenkor] 是否中断打印 ？" "打印已中断：共 1 张图纸，已写出 0 张。" | cmp -s - "$work/asked.txt" ||
  fail "the sheet's plot was not stopped by Esc"
[ -z "$(find "$work" -name '*.pdf')" ] || fail "a PDF was written: $(find "$work" -name '*.pdf')"
kill "$host_pid"
wait "$host_pid" 2>/dev/null

# A line typed while the view is drawn.
cp "$fixtures/long_sheet.dxf" "$work/typed_sheet.dxf"
env HOME="$person" APPDATA="$person/AppData/Roaming" LOCALAPPDATA="$person/AppData/Local" USERPROFILE="$person" \
  XDG_RUNTIME_DIR="$person/runtime" XDG_CONFIG_HOME="$person/config" "$host" "$work/typed_sheet.dxf" \
  >"$work/typed.log" 2>&1 &
host_pid=$!
pids+=("$host_pid")
wait_for "the main window on typed_sheet" titled '^quorlin-host - typed_sheet'
main_window=$found
wait_for "the main window to take the keyboard" has_keyboard "$main_window"
start=$(ticks)
wait_for "the host to draw the view" working
typed_at=$(date +%s%3N)
typed LINE
wait_for "LINE's prompt while the view draws" command_line_ends "指定第一个点:"
took=$(($(date +%s%3N) - typed_at))
! grep -qF "已达视图的上限" "$work/command-line.txt" || fail "LINE was read once the view's drawing had ended"
((took < 3000)) || fail "LINE's prompt took $took ms while the view drew"
kill "$host_pid"
wait "$host_pid" 2>/dev/null

# The close box while the view is drawn.
cp "$fixtures/long_sheet.dxf" "$work/closed_sheet.dxf"
env HOME="$person" APPDATA="$person/AppData/Roaming" LOCALAPPDATA="$person/AppData/Local" USERPROFILE="$person" \
  XDG_RUNTIME_DIR="$person/runtime" XDG_CONFIG_HOME="$person/config" "$host" "$work/closed_sheet.dxf" \
  >"$work/closed.log" 2>&1 &
host_pid=$!
pids+=("$host_pid")
wait_for "the second main window" titled '^quorlin-host - closed_sheet'
start=$(ticks)
wait_for "the second host to draw the view" working
pressed=$(ticks)
/usr/bin/python3 "$here/window_messages.py" close "$found" || fail "could not press the close box"
closing=$host_pid
host_pid=""
# Whether the closing host has ended; its processor time so far (clock ticks) in `last`.
last=$pressed
ended() {
  local stat
  stat=$(cat "/proc/$closing/stat" 2>/dev/null) || return 0
  last=$(awk '{ print $14 + $15 }' <<<"$stat")
  [ "$(awk '{ print $3 }' <<<"$stat")" = Z ]
}
wait_for "the host to end after the close box" ended
wait "$closing" 2>/dev/null
((last - pressed < 100)) || fail "the host took $((last - pressed)) ticks after the close box: the drawing went on"
echo "ok"
