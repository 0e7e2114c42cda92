#!/usr/bin/env bash
# Files and what the command line says about them in the windowed host, on a virtual X server of
# its own (virtual_display.sh), without a window manager or under openbox (WM none|openbox).
# xdotool types and clicks; the command line is read back through the X selection. The plug-in is
# loaded; the PATH holds an xdg-open stand-in that fails as xdg-open does when no program takes the
# file.
#   untitled  the first drawing is Drawing1.dxf, NEW makes Drawing2.dxf (the title says so); after
#             LINE, NEW asks whether to save, 是 opens the save dialog on "Drawing2.dxf", Enter
#             there writes DXF into Drawing2.dxf and nothing with a .dwg name.
#   saveas    SAVEAS opens the save dialog; "plan.dwg" typed there is saved as DXF, with the type's
#             extension: plan.dwg.dxf. SAVEAS and QSAVE say what they saved.
#   open      OPEN opens a file dialog; the path typed there opens the drawing.
#   help      F1: the command line names the user guide as not opened, with the reason, not as
#             opened; the stand-in was asked to open it.
#   highlight ERASE and a click on a blue (colour 5) line: the line shows a light amber halo with dark
#             dashes, colours a blue line does not show.
# Usage: virtual_display.sh window_files.sh HOST MODULE WM
set -uo pipefail
host=$1 module=$2 wm=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/scratch_folder.sh"
[ -n "${DISPLAY:-}" ] || fail "no display: run under virtual_display.sh"

host_pid=""
host_runs() {
  local state
  [ -n "$host_pid" ] || return 0
  state=$(ps -o stat= -p "$host_pid" 2>/dev/null)
  [ -n "$state" ] && [ "${state:0:1}" != Z ] || fail "the host ended while the test waited for $1"
}
source "$here/window_helpers.sh"
deadline=${QUORLIN_WINDOW_DEADLINE:-90}
xdo() { timeout 20 xdotool "$@" || fail "xdotool $* did not finish"; }
shot() { import -window root "$work/shot-$1.png" || fail "no screenshot"; }
typed() {
  xdo type --delay 40 "$1"
  xdo key Return
}
# The host's shown windows whose title matches the pattern.
titled() { xdotool search --all --onlyvisible --pid "$host_pid" --name "$1" 2>/dev/null; }
# Waits for the main window's title to name the drawing.
title_names() {
  local name=$1
  named() { [ -n "$(titled "^quorlin-host - ${name//./\\.}")" ]; }
  wait_for "the title to name $name" named
}
# Waits for a dialog of that title and gives it the keyboard's text: the field's text replaced
# (when text is given), then Enter.
answer_dialog() {
  local title=$1 text=$2 dialog=""
  shown() { dialog=$(titled "^$title\$" | head -1); [ -n "$dialog" ]; }
  wait_for "the dialog $title" shown
  has_keys() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ]; }
  wait_for "the dialog $title to take the keyboard" has_keys
  if [ -n "$text" ]; then
    xdo key ctrl+a
    xdo type --delay 30 "$text"
  fi
  xdo key Return
  closed() { [ -z "$(titled "^$title\$")" ]; }
  wait_for "the dialog $title to close" closed
}
if [ "$wm" = openbox ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=("$!")
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_for "openbox" wm_running
fi

home=$work/home files=$work/files
mkdir -p "$home/runtime" "$files" "$work/bin"
chmod 700 "$home/runtime"
cat >"$work/bin/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$1" >>"$work/asked.txt"
echo "xdg-open: no method available for opening '\$1'" >&2
exit 3
OPENER
chmod +x "$work/bin/xdg-open"
/usr/bin/python3 - "$files/blue.dxf" <<'PY' || fail "no drawing with a blue line"
import sys
import ezdxf
doc = ezdxf.new("R2018")
doc.modelspace().add_line((0, 0), (100, 0), dxfattribs={"color": 5})
doc.set_modelspace_vport(height=100, center=(50, 0))
doc.saveas(sys.argv[1])
PY
(cd "$files" && exec env HOME="$home" APPDATA="$home/AppData/Roaming" LOCALAPPDATA="$home/AppData/Local" \
  USERPROFILE="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/config" PATH="$work/bin:$PATH" \
  "$host" --load "$module") >"$work/host.log" 2>&1 &
host_pid=$!
pids+=("$host_pid")
main_window=""
shown() { main_window=$(titled '^quorlin-host - ' | head -1); [ -n "$main_window" ]; }
wait_for "the main window" shown
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main_window" ]; }
wait_for "the main window to take the keyboard" focused

# untitled
title_names Drawing1.dxf
typed NEW
title_names Drawing2.dxf
typed LINE
typed 0,0
typed 100,100
xdo key Return
typed NEW
asked() { [ -n "$(titled '^quorlin-host$')" ]; }
wait_for "the question whether to save Drawing2.dxf" asked
xdo key Return
answer_dialog 图形另存为 ""
title_names Drawing3.dxf
head -c 20 "$files/Drawing2.dxf" 2>/dev/null | grep -q SECTION || fail "Drawing2.dxf is no DXF file: $(ls "$files")"
[ -z "$(find "$files" -iname '*.dwg')" ] || fail "a .dwg file was written: $(ls "$files")"

# saveas
typed LINE
typed 0,0
typed 50,0
xdo key Return
typed SAVEAS
answer_dialog 图形另存为 plan.dwg
title_names plan.dwg.dxf
head -c 20 "$files/plan.dwg.dxf" 2>/dev/null | grep -q SECTION || fail "SAVEAS did not write plan.dwg.dxf: $(ls "$files")"
[ ! -e "$files/plan.dwg" ] || fail "SAVEAS wrote DXF into plan.dwg"
said_saveas() { command_line_says "已保存“$files/plan.dwg.dxf”。"; }
wait_for "SAVEAS to say what it saved" said_saveas
typed QSAVE
# The line QSAVE adds below the one SAVEAS wrote.
said_qsave() { command_line_says "已保存“$files/plan.dwg.dxf”。" && [ "$(grep -cxF "已保存“$files/plan.dwg.dxf”。" "$work/command-line.txt")" -ge 2 ]; }
wait_for "QSAVE to say what it saved" said_qsave

# open
typed OPEN
answer_dialog 选择文件 "$files/blue.dxf"
title_names blue.dxf

# help
xdo key F1
guide=""
asked_to_open() { guide=$(head -1 "$work/asked.txt" 2>/dev/null); [ -n "$guide" ]; }
wait_for "F1 to hand the user guide to xdg-open" asked_to_open
said_not_opened() { command_line_says "打开: $guide（未打开：没有能打开它的程序，xdg-open 退出状态 3）"; }
wait_for "the command line to say the guide did not open" said_not_opened
grep -qxF "打开: $guide" "$work/command-line.txt" && fail "the command line says the guide opened"

# highlight: the blue line across the view (ZOOM to the extents), found there, then picked at
# ERASE's "选择对象".
zoom_to_extents
read -r mx my mw mh < <(geometry_of "$main_window")
shot before
read -r lx ly < <(/usr/bin/python3 - "$work/shot-before.png" "$mx" "$my" "$mw" "$mh" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
x, y, w, h = map(int, sys.argv[2:6])
# Blue as the view draws a one-pixel line between two rows of pixels: lighter, in both.
def bluish(c):
    return c[2] >= 200 and c[0] < 180 and c[1] < 180
blue = [(i, j) for j in range(y + 30, y + int(h * 0.7)) for i in range(x, x + w) if bluish(shot.getpixel((i, j)))]
if blue:
    print(*blue[len(blue) // 2])
PY
)
[ -n "${ly:-}" ] || fail "no blue line in the view"
typed ERASE
wait_for "ERASE to ask for objects" command_line_ends "选择对象:"
xdo mousemove --sync "$lx" "$ly" click 1
xdo mousemove --sync "$lx" $((ly + 60))
highlighted() {
  shot highlight && /usr/bin/python3 - "$work/shot-before.png" "$work/shot-highlight.png" "$lx" "$ly" \
    >"$work/highlight.txt" 2>&1 <<'PY'
import sys
from PIL import Image
before, after = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
cx, cy = map(int, sys.argv[3:5])
box = [(i, j) for j in range(cy - 6, cy + 7) for i in range(cx - 150, cx + 150)]
def count(image, colour):
    return sum(1 for p in box if image.getpixel(p) == colour)
halo, dash = (255, 196, 64), (20, 20, 20)
print(f"halo {count(before, halo)} -> {count(after, halo)}, dashes {count(before, dash)} -> {count(after, dash)}")
sys.exit(0 if count(before, halo) == 0 and count(after, halo) >= 300 and count(after, dash) >= 60 else 1)
PY
}
told="$work/highlight.txt" wait_for "the picked line to show the selection's halo and dashes" highlighted
xdo key Escape
echo "windowed files ($wm): Drawing1.dxf, Drawing2.dxf saved as DXF under its name, plan.dwg saved as plan.dwg.dxf, SAVEAS and QSAVE say so, OPEN's dialog, the guide named as not opened, the selection's halo"
