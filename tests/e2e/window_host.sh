#!/usr/bin/env bash
# The windowed host as a person uses it, on a virtual X server
# of its own (virtual_display.sh), without a window
# manager or under openbox (WM none|openbox). xdotool types and clicks; screenshots are compared
# with the offscreen pictures the console host draws of the same windows (window_pixels.py).
#   main job  the README's job by hand: "ZK_RudavUriz_2" typed with Enter, Enter at the prompt,
#             Enter in the traversal popup 605, a click on the naming rule, "JS-" typed, OK, a click
#             on "打 印": the eight PDFs JS-01 .. JS-08, each of its sheet's size and naming its
#             sheet, with no further key. 605 and 712 show what their offscreen pictures show,
#             where the person expects them (605 under the cursor, 712 centred on the main window).
#   a box     a message box shows its texts as offscreen, centred on the main window, and the view
#             is whole again once it closed.
#   the view  after a wheel zoom and a middle-button pan, LINE by two clicks ends at the world
#             points under the cursor; ERASE with a window dragged over three entities erases
#             those three only; QSAVE keeps both (read back with ezdxf).
# Screenshots of the main job go to the folder QUORLIN_PICTURES_DIR names (docs/pictures).
# Usage: virtual_display.sh window_host.sh HOST MODULE DIALOGS EXAMPLES WM
set -uo pipefail
host=$1 module=$2 dialogs=$3 examples=$4 wm=$5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/scratch_folder.sh"
[ -n "${DISPLAY:-}" ] || fail "no display: run under virtual_display.sh"
pixels() { /usr/bin/python3 "$here/window_pixels.py" "$@"; }
pictures=${QUORLIN_PICTURES_DIR:-$work/pictures}
mkdir -p "$pictures"

# Fails at once when the host started last has ended: nothing it was waited for will come.
host_pid=""
host_runs() {
  local state
  [ -n "$host_pid" ] || return 0
  state=$(ps -o stat= -p "$host_pid" 2>/dev/null)
  [ -n "$state" ] && [ "${state:0:1}" != Z ] || fail "the host ended while the test waited for $1"
}
source "$here/window_helpers.sh"
# How long a wait may take, in seconds.
deadline=${QUORLIN_WINDOW_DEADLINE:-90}
# The size "W H" of a PNG picture.
size_of() { /usr/bin/python3 -c 'import sys; from PIL import Image; print(*Image.open(sys.argv[1]).size)' "$1"; }
# Waits until the host's window of a picture's size shows what the picture shows (a window may be
# mapped before it is painted, or be moved by the window manager); sets x and y to its position.
shows() {
  local name=$1 picture=$2 size
  size=$(size_of "$picture")
  matches() {
    read -r x y < <(window_of "$size")
    [ -n "${y:-}" ] && shot "$name" && pixels same "$work/shot-$name.png" "$picture" "$x" "$y" >"$work/same.txt"
  }
  told="$work/same.txt" wait_for "a window showing $(basename "$picture")" matches
}
# A screenshot of the whole screen: $work/shot-NAME.png.
shot() { import -window root "$work/shot-$1.png" || fail "no screenshot"; }
main_rect() { geometry_of "$main_window"; }
# Whether a rectangle "X Y W H" is centred on the main window (within 40 pixels).
centred_on_main() {
  local x=$1 y=$2 w=$3 h=$4 mx my mw mh
  read -r mx my mw mh < <(main_rect)
  local dx=$((x + w / 2 - mx - mw / 2)) dy=$((y + h / 2 - my - mh / 2))
  ((dx * dx + dy * dy <= 1600))
}

start_host() {
  local home=$1
  shift
  env HOME="$home" APPDATA="$home/AppData/Roaming" LOCALAPPDATA="$home/AppData/Local" USERPROFILE="$home" \
    XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/config" "$host" "$@" >"$work/host.log" 2>&1 &
  host_pid=$!
  pids+=("$host_pid")
  # Each search waits a second at most, so that a host that ended or shows no window is told.
  main_shown() {
    main_window=$(timeout 1 xdotool search --sync --onlyvisible --pid "$host_pid" --name '^quorlin-host - ' |
      head -1)
    [ -n "$main_window" ]
  }
  wait_for "the main window to show" main_shown
  # The window takes the keyboard by itself: the person types at once.
  focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main_window" ]; }
  wait_for "the main window to take the keyboard" focused
  main_geometry=$(main_rect)
}
stop_host() {
  kill "$host_pid" 2>/dev/null
  wait "$host_pid" 2>/dev/null
  host_pid=""
}
click() { xdotool mousemove --sync "$1" "$2" click 1; }

if [ "$wm" = openbox ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=("$!")
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_for "openbox" wm_running
fi

# The offscreen pictures of the same windows, by the console host on the same drawing path.
job=$work/job
mkdir -p "$job"
cp "$examples/sample.dxf" "$job/sample.dxf"
offscreen=$(home_for offscreen)
printf '%s\n' ZK_RudavUriz_2 '' "::dialog 605 png $work/popup.png" '::dialog 605 key Enter' \
  "::dialog 712 png $work/dialog.png" '::dialog 712 click 2' >"$work/pictures.txt"
as_user "$offscreen" "$host" --console --load "$module" --script "$work/pictures.txt" "$job/sample.dxf" \
  >"$work/host.log" 2>&1 || fail "the console host could not draw 605 and 712"
printf '%s\n' "::msgbox png $work/box.png" SampleAsk '::msgbox YES' >"$work/box.txt"
as_user "$offscreen" "$host" --console --load "$dialogs" --script "$work/box.txt" "$job/sample.dxf" \
  >"$work/host.log" 2>&1 || fail "the console host could not draw the message box"
cp "$examples/sample.dxf" "$job/sample.dxf"
rm -rf "$job/PDF"

# The main job by hand.
person=$(home_for person)
start_host "$person" --load "$module" "$job/sample.dxf"
xdotool type --delay 40 ZK_RudavUriz_2
xdotool key Return Return
shows popup "$work/popup.png"
read -r w h < <(size_of "$work/popup.png")
eval "$(xdotool getmouselocation --shell)"
((X >= x && X < x + w && Y >= y && Y < y + h)) || fail "the popup is not at the cursor ($X,$Y; popup at $x,$y)"
xdotool key Return
# The pointer rests on the command-line history, off the dialog (no hover lights up a row).
read -r mx my mw mh < <(main_rect)
xdotool mousemove --sync $((mx + 20)) $((my + mh - 60))
shows dialog "$work/dialog.png"
read -r w h < <(size_of "$work/dialog.png")
centred_on_main "$x" "$y" "$w" "$h" || fail "dialog 712 at $x,$y is not centred on the main window ($(main_rect))"
# The naming rule (button 876 at 74,266 dialog units, 62 x 18), "JS-" as prefix, OK.
click $((x + 157)) $((y + 412))
read -r nx ny < <(window_of "596 354")
[ -n "${ny:-}" ] || fail "the naming dialog 716 did not show"
click $((nx + 73)) $((ny + 56))
xdotool key ctrl+a
xdotool type --delay 40 JS-
shot naming
click $((nx + 424)) $((ny + 328))
# "打 印" (IDOK at 298,266 dialog units): the plot runs with no further key.
# Whether no shown window of the host has a size ("W H").
none_of() { ! xdotool search --onlyvisible --pid "$host_pid" 2>/dev/null | while read -r id; do
  geometry_of "$id"; done | grep -q " $1\$"; }
gone() { none_of "596 354"; }
wait_for "the naming dialog to close" gone
click $((x + 493)) $((y + 412))
eight() { [ "$(find "$job/PDF" -name 'JS-0?.pdf' 2>/dev/null | wc -l)" = 8 ]; }
wait_for "the eight PDFs" eight
shot plotted
while read -r n width height; do
  pdf=$job/PDF/JS-0$n.pdf
  written() { qpdf --check "$pdf" >/dev/null 2>&1; }
  wait_for "JS-0$n.pdf to be whole" written
  size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
  awk -v size="$size" -v w="$width" -v h="$height" 'BEGIN { split(size, pt, " ")
    dw = pt[1] * 25.4 / 72 - w; dh = pt[2] * 25.4 / 72 - h; exit !(size != "" && dw * dw <= 0.25 && dh * dh <= 0.25) }' ||
    fail "JS-0$n.pdf is $size pts, not $width x $height mm"
  pdftotext "$pdf" - | grep -q "JS-0$n" || fail "JS-0$n.pdf does not show its sheet number"
done <<'SHEETS'
1 420 297
2 420 297
3 420 297
4 594 420
5 594 420
6 420 297
7 420 297
8 420 297
SHEETS
[ "$(find "$job/PDF" -name '*.pdf' | wc -l)" = 8 ] || fail "other PDFs than JS-01 .. JS-08: $(ls "$job/PDF")"
stop_host

# A message box, and the view under it whole again.
drawing=$work/view/picks.dxf
mkdir -p "$work/view"
/usr/bin/python3 - "$drawing" <<'PY' || fail "no drawing for the view"
import sys
import ezdxf
doc = ezdxf.new("R2018")
msp = doc.modelspace()
# Red rings mark the two points LINE picks; blue: three entities inside the window, one across
# its edge, one outside.
msp.add_circle((0, 0), 4, dxfattribs={"color": 1})
msp.add_circle((400, 300), 4, dxfattribs={"color": 1})
for start, end in (((120, 80), (280, 80)), ((120, 200), (280, 220))):
    msp.add_line(start, end, dxfattribs={"color": 5})
msp.add_circle((200, 150), 20, dxfattribs={"color": 5})
msp.add_line((250, 120), (600, 120), dxfattribs={"color": 5})
msp.add_line((500, -100), (600, -50), dxfattribs={"color": 5})
doc.set_modelspace_vport(height=520, center=(200, 150))
doc.saveas(sys.argv[1])
PY
viewer=$(home_for viewer)
# The plug-in too, as a person has it: its menu in the menu bar of the pictures.
start_host "$viewer" --load "$dialogs" --load "$module" "$drawing"
read -r mx my mw mh < <(main_rect)
xdotool mousemove --sync $((mx + mw / 2)) $((my + 200))
shot before-box
xdotool type --delay 40 SampleAsk
xdotool key Return
shows box "$work/box.png"
read -r w h < <(size_of "$work/box.png")
centred_on_main "$x" "$y" "$w" "$h" || fail "the message box at $x,$y is not centred on the main window"
xdotool key Return
closed() { none_of "$w $h"; }
wait_for "the message box to close" closed
repainted() { shot after-box && pixels alike "$work/shot-before-box.png" "$work/shot-after-box.png" "$x" "$y" "$w" "$h" >/dev/null; }
wait_for "the view to be repainted where the box was" repainted

# The drawing's extents by a double click of the middle button, the wheel zooms in about the point
# halfway between the rings, the middle button pans; the rings are found in the view each time.
view_rect=("$mx" "$((my + 24))" "$mw" 540)
xdotool mousemove --sync $((mx + mw / 2)) $((my + 250)) click --repeat 2 --delay 100 2
rings() {
  shot "$1" && read -r ax ay bx by < <(pixels markers "$work/shot-$1.png" "${view_rect[@]}")
  [ -n "${by:-}" ]
}
wait_for "both red rings in the view after zooming to the extents" rings extents
half() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%d", (a + b) / 2 }'; }
hx=$(half "$ax" "$bx") hy=$(half "$ay" "$by")
xdotool mousemove --sync "$hx" "$hy" click 4
xdotool mousedown 2
xdotool mousemove --sync $((hx + 10)) $((hy + 20))
xdotool mousemove --sync $((hx + 20)) $((hy + 45))
xdotool mouseup 2
far=$(awk -v ax="$ax" -v ay="$ay" -v bx="$bx" -v by="$by" 'BEGIN { print sqrt((bx - ax) ^ 2 + (by - ay) ^ 2) }')
ax="" by=""
# Closer by the wheel's 1.25, the point under the cursor kept, and moved with the pan.
zoomed() {
  rings zoomed && awk -v ax="$ax" -v ay="$ay" -v bx="$bx" -v by="$by" -v far="$far" -v hx="$hx" -v hy="$hy" 'BEGIN {
    ratio = sqrt((bx - ax) ^ 2 + (by - ay) ^ 2) / far; dx = (ax + bx) / 2 - hx - 20; dy = (ay + by) / 2 - hy - 45
    exit !(ratio > 1.24 && ratio < 1.26 && dx * dx + dy * dy < 9) }'
}
wait_for "both red rings in the view 1.25 times closer about the cursor and panned" zoomed
# World units per pixel, from the rings' distance (500 units apart).
per_pixel=$(awk -v ax="$ax" -v ay="$ay" -v bx="$bx" -v by="$by" 'BEGIN { print 500 / sqrt((bx - ax) ^ 2 + (by - ay) ^ 2) }')
xdotool type --delay 40 LINE
xdotool key Return
wait_for "LINE to ask for its first point" command_line_ends "指定第一个点:"
click "$(printf '%.0f' "$ax")" "$(printf '%.0f' "$ay")"
click "$(printf '%.0f' "$bx")" "$(printf '%.0f' "$by")"
xdotool key Return
# The window from world (90,40) to (310,260), left to right, over the three inner entities.
to_pixel() { awk -v x="$1" -v y="$2" -v ax="$ax" -v ay="$ay" -v s="$per_pixel" 'BEGIN { printf "%d %d", ax + x / s, ay - y / s }'; }
read -r px py < <(to_pixel 90 40)
read -r qx qy < <(to_pixel 310 260)
xdotool type --delay 40 ERASE
xdotool key Return
wait_for "ERASE to ask for objects" command_line_ends "选择对象:"
xdotool mousemove --sync "$px" "$py" mousedown 1
xdotool mousemove --sync $(((px + qx) / 2)) $(((py + qy) / 2))
xdotool mousemove --sync "$qx" "$qy"
shot window
xdotool mouseup 1
xdotool key Return
before=$(inode_of "$drawing")
xdotool type --delay 40 QSAVE
xdotool key Return
saved() { [ "$(inode_of "$drawing")" != "$before" ]; }
wait_for "QSAVE" saved
/usr/bin/python3 - "$drawing" "$per_pixel" <<'PY' || fail "the picks and the window did not reach the drawing"
import math
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
tolerance = 1.5 * float(sys.argv[2])  # a pixel and a half
msp = doc.modelspace()
drawn = [e for e in msp.query("LINE") if e.dxf.color != 5]
assert len(drawn) == 1, f"{len(drawn)} lines drawn"
start, end = drawn[0].dxf.start, drawn[0].dxf.end
for got, want in ((start, (0, 0)), (end, (400, 300))):
    off = math.hypot(got[0] - want[0], got[1] - want[1])
    assert off <= tolerance, f"the line ends at {got[0]:.2f},{got[1]:.2f}, not {want} ({off:.2f} > {tolerance:.2f})"
blue = sorted((e.dxftype(), round(e.dxf.start[0]) if e.dxftype() == "LINE" else 0) for e in msp if e.dxf.color == 5)
assert blue == [("LINE", 250), ("LINE", 500)], f"left after the window: {blue}"
print("line", start, end, "window erased the three inner entities")
PY
stop_host

if [ -n "${QUORLIN_PICTURES_DIR:-}" ] && [ "$wm" = none ]; then
  for name in popup dialog naming plotted box window; do
    /usr/bin/python3 -c 'import sys; from PIL import Image; x, y, w, h = map(int, sys.argv[3:7])
Image.open(sys.argv[1]).crop((x, y, x + w, y + h)).save(sys.argv[2])' \
      "$work/shot-$name.png" "$pictures/window_$name.png" $main_geometry
  done
fi
echo "windowed host ($wm): the main job by hand made JS-01 .. JS-08; 605, 712 and a message box show their pictures; LINE and a dragged window hit what is under the cursor"
