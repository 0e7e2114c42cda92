#!/usr/bin/env bash
# A view that takes long to draw, by hand in the windowed host on a virtual X server of its own
# (virtual_display.sh), without a window manager: long_sheet.dxf
# (tests/fixtures/make_block_array_sheets.py) holds a billion copies of a block that draw, all in
# the view the host opens on. Once the host is seen drawing them, Esc ends the drawing and the
# command line says so; LINE typed next shows its prompt, and the view is not drawn again before it
# (an Esc then cancels LINE without stopping another drawing); the view keeps what it drew.
# The host is then closed.
# Usage: virtual_display.sh window_long_view.sh HOST FIXTURES
set -uo pipefail
host=$1 fixtures=$2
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
# copies keeps it busy for far longer than the test waits.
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
  XDG_RUNTIME_DIR="$person/runtime" XDG_CONFIG_HOME="$person/config" "$host" "$work/long_sheet.dxf" \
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

kill "$host_pid"
echo "ok"
