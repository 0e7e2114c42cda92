#!/usr/bin/env bash
# The outer frame ("ZK_RudavUriz_17") as a user runs it: each selection gets a frame of five
# vertices around its extents, widened by the margin that S sets in dialog 831 during the prompt
# and grown to 1:√2 when asked; the prompt repeats until nothing is selected. On tools_frames.dxf
# (rectangles 100 x 50 from 0,20, 100 x 100 from 120,20, 50 x 100 from 240,20, 80 x 100 from
# 310,20, an empty text last) and tools_frames_ucs.dxf (a UCS turned by 30 degrees, a 100 x 50 rectangle
# along it). Each case runs in a host of its own; the frames are read back by ezdxf.
# Usage: outer_frame.sh HOST MODULE FIXTURES
set -uo pipefail
host=$1 module=$2 fixtures=$3
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$e2e/scratch_home.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

R1='W -1,19 101,71' SQUARE='W 119,19 221,121' R3='W 239,19 291,121' R4='W 309,19 391,121'
# Dialog 831 opened by S during the prompt: margin mode (928 none, 929 fixed, 930 percent), the
# value typed for it, and the proportion check box.
settings() { # MODE_RADIO EDIT VALUE NORMALISE
  local lines="::key S;::dialog 831 check $1 1"
  [ "$2" != - ] && lines="$lines;::dialog 831 set $2 $3"
  echo "$lines;::dialog 831 check 942 $4;::dialog 831 click 1"
}
PERCENT_5=$(settings 930 203 5 0)
PERCENT_5_NORMAL=$(settings 930 203 5 1)
NORMAL=$(settings 928 - - 1)
FIXED_10=$(settings 929 202 10 0)

# Each case: name, fixture, UCS angle, the lines after the command (";" between them), the frames
# expected in drawing order (";" between them). A frame after a selection without one shows that
# the prompt came again.
cases=(
  percent tools_frames.dxf 0 "$PERCENT_5;$R1;;" "105.000 x 55.000 @ 50.000,45.000"
  percent_normalised tools_frames.dxf 0 "$PERCENT_5_NORMAL;$R1;;" "105.000 x 74.246 @ 50.000,45.000"
  normalised_shapes tools_frames.dxf 0 "$NORMAL;$SQUARE;;$R3;;$R4;;" \
    "141.421 x 100.000 @ 170.000,70.000;70.711 x 100.000 @ 265.000,70.000;80.000 x 113.137 @ 350.000,70.000"
  s_changes_the_next_frame tools_frames.dxf 0 "$R1;;$FIXED_10;$SQUARE;;" \
    "100.000 x 50.000 @ 50.000,45.000;120.000 x 120.000 @ 170.000,70.000"
  cancelled_settings_change_nothing tools_frames.dxf 0 "::key S;::dialog 831 check 929 1;::dialog 831 set 202 10;::dialog 831 click 2;$R1;;" \
    "100.000 x 50.000 @ 50.000,45.000"
  no_extents_no_frame tools_frames.dxf 0 "L;;$R1;;" "100.000 x 50.000 @ 50.000,45.000"
  ucs_turned_30_degrees tools_frames_ucs.dxf 30 "$FIXED_10;50,0;;" "120.000 x 70.000 @ 50.000,25.000"
)

n=0
while ((${#cases[@]})); do
  name=${cases[0]} fixture=${cases[1]} angle=${cases[2]} lines=${cases[3]} expected=${cases[4]}
  cases=("${cases[@]:5}")
  n=$((n + 1))
  cp "$fixtures/$fixture" "$work/$name.dxf"
  { echo ZK_RudavUriz_17; tr ';' '\n' <<<"$lines"; printf '%s\n' SAVEAS "$work/$name-out.dxf"; } >"$work/$name.txt"
  # Settings a case stores are not the next case's: each has a settings folder of its own.
  APPDATA=$work/$name-appdata "$host" --console --load "$module" --script "$work/$name.txt" "$work/$name.dxf" \
    >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log"; fail "$name: the host failed"; }
  got=$(/usr/bin/python3 "$e2e/outer_frames.py" "$work/$name-out.dxf" "$angle" | paste -sd ';')
  [ "$got" = "$expected" ] || { cat "$work/$name.log"; fail "$name: frames \"$got\" instead of \"$expected\""; }
done
echo "ok: $n cases"
