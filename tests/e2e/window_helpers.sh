# Sourced by the windowed end-to-end scripts. They set `work` (their scratch folder), `host_pid`
# (the host started last), `deadline` (seconds a wait may take) and `fail`; home_for also reads
# `host` and `examples`. A script that defines host_runs WHAT has every wait fail at once when the
# host has ended.

# Polls a condition (a command) every 0.2 s until it holds or `deadline` seconds passed.
wait_for() {
  local what=$1
  shift
  local end=$((SECONDS + deadline))
  until "$@"; do
    if declare -F host_runs >/dev/null; then host_runs "$what"; fi
    ((SECONDS < end)) || fail "waited ${deadline} s for $what"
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
