# Sourced by the windowed end-to-end scripts. They set `work` (their scratch folder), `host_pid`
# (the host started last), `deadline` (seconds a wait may take) and `fail`; home_for also reads
# `host` and `examples`, the command-line readers `main_window` (the host's main window). A script
# that defines host_runs WHAT has every wait fail at once when the host has ended.

# Polls a condition (a command) every 0.2 s until it holds or `deadline` seconds passed. Called as
# `told=FILE wait_for ...`, a failure also shows what the condition's last look wrote to FILE.
wait_for() {
  local what=$1 looked=${told:-}
  # A wait inside the condition shows a file of its own, or none.
  local told=
  shift
  local end=$((SECONDS + deadline))
  until "$@"; do
    if declare -F host_runs >/dev/null; then host_runs "$what"; fi
    ((SECONDS < end)) || fail "waited ${deadline} s for $what${looked:+ ($(cat "$looked" 2>/dev/null))}"
    sleep 0.2
  done
}
# A window's client rectangle "X Y W H" on the screen (xwininfo: right also under a window manager's
# frame).
geometry_of() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
# The position "X Y" of the host's shown window of a size ("W H"), once there is one.
window_of() {
  local size=$1 found=""
  found_window() {
    local id geometry
    for id in $(xdotool search --onlyvisible --pid "$host_pid" 2>/dev/null); do
      geometry=$(geometry_of "$id")
      if [ "${geometry#* * }" = "$size" ]; then
        found=${geometry% * *}
        return 0
      fi
    done
    return 1
  }
  wait_for "a window of $size pixels" found_window
  echo "$found"
}
# A scratch home NAME in the work folder whose host profile names a copy of the example plotters
# and the host's drivers; prints its path.
home_for() {
  local home=$work/$1
  mkdir -p "$home/AppData/Roaming/cadhost/r25.1/chs" "$home/runtime"
  chmod 700 "$home/runtime"
  cp -r "$examples/plotters" "$home/plotters"
  cat >"$home/AppData/Roaming/cadhost/r25.1/chs/profile.txt" <<PROFILE
PrinterConfigDir=$home/plotters
PrinterDescDir=$home/plotters
PrinterStyleSheetDir=$home/plotters/styles
ACADDRV=$(dirname "$host")/data/drv
PROFILE
  echo "$home"
}
# Runs a command with HOME, the Windows profile folders and the XDG folders in the home given.
as_user() {
  local home=$1
  shift
  env HOME="$home" APPDATA="$home/AppData/Roaming" LOCALAPPDATA="$home/AppData/Local" USERPROFILE="$home" \
    XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/config" "$@"
}
# The command line's last lines, selected with the mouse from the end of the history up and read
# back from the X selection into $work/command-line.txt, blanks at the ends of lines dropped. A
# click elsewhere in the history first ends the selection made before (a press on it would drag it
# away instead).
read_command_line() {
  local mx my mw mh
  read -r mx my mw mh < <(geometry_of "$main_window")
  timeout 20 xdotool mousemove --sync $((mx + mw / 2)) $((my + mh - 60)) click 1 &&
    timeout 20 xdotool mousemove --sync $((mx + mw - 30)) $((my + mh - 36)) mousedown 1 &&
    timeout 20 xdotool mousemove --sync $((mx + 40)) $((my + mh - 90)) &&
    timeout 20 xdotool mousemove --sync $((mx + 4)) $((my + mh - 130)) mouseup 1 ||
    fail "xdotool could not select the command line"
  timeout 5 xclip -o -selection primary 2>/dev/null | sed 's/[[:space:]]*$//' >"$work/command-line.txt"
}
# Whether one of the command line's last lines is the text given.
command_line_says() {
  read_command_line
  grep -qxF "$1" "$work/command-line.txt"
}
# Whether the command line's last line is the text given: a prompt that waits (without its
# trailing blank), or what the command that ended last wrote.
command_line_ends() {
  read_command_line
  [ "$(tail -n 1 "$work/command-line.txt")" = "$1" ]
}
# Waits until the view has been drawn (WHAT names the wait): REDRAW draws what changed before it
# ends, and an unknown word typed after it is told once it has ended.
view_words=0
view_drawn() {
  view_words=$((view_words + 1))
  xdotool type --delay 40 REDRAW
  xdotool key Return
  xdotool type --delay 40 "VIEWDRAWN$view_words"
  xdotool key Return
  wait_for "the view to be drawn ($1)" command_line_ends "未知命令“VIEWDRAWN$view_words”。按 F1 查看帮助。"
}
# ZOOM to the drawing's extents, then REGEN, and a wait until the view they show has been drawn.
zoom_to_extents() {
  xdotool type --delay 40 ZOOM
  xdotool key Return Return
  xdotool type --delay 40 REGEN
  xdotool key Return
  view_drawn "ZOOM and REGEN"
}
# The inode of a file, empty when there is none: a drawing saved again is a new file renamed over
# the old one, so its inode changes with each save.
inode_of() { stat -c %i "$1" 2>/dev/null; }
