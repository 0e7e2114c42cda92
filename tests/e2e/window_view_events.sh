#!/usr/bin/env bash
# The windowed view while the window changes faster than the view draws, by hand on a virtual X
# server of its own (virtual_display.sh), without a window manager or under openbox (WM
# none|openbox). The view is drawn by the event loop, never inside the window's event handlers:
#   the border   long_sheet.dxf (tests/fixtures/make_block_array_sheets.py: a billion copies of a
#                block in the view the host opens on, seconds of drawing) left drawing, then the
#                window's border dragged as a window manager sends it (20 sizes 20 ms apart, each
#                8 x 6 pixels smaller), three rounds, and under openbox the window maximized and
#                restored 0.4 s apart, three rounds: the host stays, and once drawn the view shows
#                what REGEN draws.
#   gestures     range_grid_lines.dxf (tests/fixtures/make_range_fixtures.py) zoomed onto its nine
#                frames and 9,000 long lines: a middle click whose pointer moves a pixel and back,
#                a middle-button drag out 40 and 80 pixels and back, a wheel notch in and one out
#                30 ms apart, each quicker than a drawing of the view: the view then shows what
#                REGEN draws.
#   the wheel at a prompt  the plug-in's generic batch (ZK_RudavUriz_2) there: six wheel notches
#                at its first prompt, Enter, Enter in popup 605: dialog 712 opens and 打 印 writes
#                the nine sheets; the frame search was not stopped.
# The view is known to be drawn once REDRAW, typed after the change, has ended (view_drawn).
# Usage: virtual_display.sh window_view_events.sh HOST MODULE FIXTURES WM
set -uo pipefail
host=$1 module=$2 fixtures=$3 wm=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
examples=$(cd "$fixtures/../../examples" && pwd)
source "$here/scratch_folder.sh"
[ -n "${DISPLAY:-}" ] || fail "no display: run under virtual_display.sh"
source "$here/window_helpers.sh"
deadline=${QUORLIN_WINDOW_DEADLINE:-90}
pixels() { /usr/bin/python3 "$here/window_pixels.py" "$@"; }
host_pid=""
host_runs() {
  local state
  [ -n "$host_pid" ] || return 0
  state=$(ps -o stat= -p "$host_pid" 2>/dev/null)
  [ -n "$state" ] && [ "${state:0:1}" != Z ] || fail "the host ended while the test waited for $1"
}
typed() {
  xdotool type --delay 30 "$1"
  xdotool key Return
}
# The processor time the host has taken so far, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$host_pid/stat"; }
working() { (($(ticks) - start >= 100)); }
start_host() {
  local drawing=$1
  shift
  env HOME="$person" APPDATA="$person/AppData/Roaming" LOCALAPPDATA="$person/AppData/Local" \
    USERPROFILE="$person" XDG_RUNTIME_DIR="$person/runtime" XDG_CONFIG_HOME="$person/config" \
    "$host" "$@" "$drawing" >"$work/host.log" 2>&1 &
  host_pid=$!
  pids+=("$host_pid")
  main_shown() {
    main_window=$(timeout 1 xdotool search --sync --onlyvisible --pid "$host_pid" --name '^quorlin-host - ' |
      head -1)
    [ -n "$main_window" ]
  }
  wait_for "the main window to show" main_shown
  focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main_window" ]; }
  wait_for "the main window to take the keyboard" focused
}
stop_host() {
  kill "$host_pid" 2>/dev/null
  wait "$host_pid" 2>/dev/null
  host_pid=""
}
# The view: the upper part of the main window, under the menu bar.
view_rect() {
  local mx my mw mh
  read -r mx my mw mh < <(geometry_of "$main_window")
  echo "$mx" $((my + 30)) "$mw" $((mh * 6 / 10 - 30))
}
# The view as drawn now equals the view REGEN draws (NAME names the screenshots).
as_regen_draws() {
  local name=$1 rect
  view_drawn "$name"
  rect=$(view_rect)
  import -window root "$work/$name-view.png" || fail "no screenshot"
  typed REGEN
  view_drawn "REGEN after $name"
  import -window root "$work/$name-regen.png" || fail "no screenshot"
  # shellcheck disable=SC2086
  pixels equal "$work/$name-view.png" "$work/$name-regen.png" $rect >"$work/equal.txt" ||
    fail "after $name the view is not what REGEN draws: $(cat "$work/equal.txt")"
}

if [ "$wm" = openbox ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=("$!")
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_for "openbox" wm_running
fi
person=$(home_for person)

# The border dragged, the window maximized and restored, while the billion copies draw.
cp "$fixtures/long_sheet.dxf" "$work/long_sheet.dxf"
start_host "$work/long_sheet.dxf"
read -r _ _ width height < <(geometry_of "$main_window")
# Each size the border passes starts a drawing of seconds again, which the next one ends.
start=0
wait_for "the host to draw the view" working
for round in 1 2 3; do
  xdotool windowsize "$main_window" "$width" "$height"
  sleep 0.5
  for step in $(seq 1 20); do
    xdotool windowsize "$main_window" $((width - 8 * step)) $((height - 6 * step))
    sleep 0.02
  done
  host_runs "round $round of the border dragged"
done
if [ "$wm" = openbox ]; then
  for round in 1 2 3; do
    /usr/bin/python3 "$here/window_messages.py" maximize "$main_window" || fail "could not maximize"
    sleep 0.4
    /usr/bin/python3 "$here/window_messages.py" restore "$main_window" || fail "could not restore"
    sleep 0.4
    host_runs "round $round of the window maximized and restored"
  done
fi
as_regen_draws resized
stop_host

# Gestures out and back, each quicker than a drawing, over the frames and the long lines.
mkdir -p "$work/job"
cp "$fixtures/range_grid_lines.dxf" "$work/job/grid.dxf"
start_host "$work/job/grid.dxf" --load "$module"
for line in ZOOM W 0,-300 6500,1400; do typed "$line"; done
view_drawn "the zoom"
read -r vx vy vw vh < <(view_rect)
cx=$((vx + vw / 2)) cy=$((vy + vh / 2))
xdotool mousemove --sync "$cx" "$cy" mousedown 2 mousemove --sync $((cx + 1)) "$cy" mousemove --sync "$cx" "$cy" mouseup 2
as_regen_draws "a middle click moved a pixel and back"
xdotool mousemove --sync "$cx" "$cy" mousedown 2 mousemove --sync $((cx + 40)) "$cy" \
  mousemove --sync $((cx + 80)) "$cy" mousemove --sync "$cx" "$cy" mouseup 2
as_regen_draws "a drag out 40 and 80 pixels and back"
xdotool mousemove --sync "$cx" "$cy" click 4 sleep 0.03 click 5
as_regen_draws "a wheel notch in and out"

# The wheel turned at the frame search's first prompt, then Enter, Enter: every sheet.
typed ZK_RudavUriz_2
wait_for "the batch's first prompt" command_line_ends "选择打印范围：( 回车自动进行模型/布局遍历 )"
for notch in 1 2 3 4 5 6; do
  xdotool click 4
  sleep 0.03
done
xdotool key Return
popup() { [ "$(xdotool search --onlyvisible --pid "$host_pid" 2>/dev/null | wc -l)" -ge 2 ]; }
wait_for "popup 605" popup
xdotool key Return
found=""
dialog() {
  found=$(xdotool search --all --onlyvisible --pid "$host_pid" --name '^批打印至文件$' 2>/dev/null | head -1)
  [ -n "$found" ]
}
wait_for "dialog 712" dialog
read -r dx dy _ _ < <(geometry_of "$found")
# "打 印" (IDOK at 298,266 dialog units, 62 x 18).
xdotool mousemove --sync $((dx + 493)) $((dy + 412)) click 1
nine() { [ "$(find "$work/job/PDF" -name '*.pdf' 2>/dev/null | wc -l)" = 9 ]; }
wait_for "the nine sheets' PDFs" nine
for pdf in "$work/job/PDF"/*.pdf; do
  whole() { qpdf --check "$pdf" >/dev/null 2>&1; }
  wait_for "$(basename "$pdf") to be whole" whole
done
read_command_line
! grep -q "已中断查找图框" "$work/command-line.txt" || fail "the wheel stopped the frame search"
stop_host
echo "ok ($wm): the window resized and maximized while the view drew, three gestures out and back and the wheel at the batch's first prompt"
