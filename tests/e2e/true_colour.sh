#!/usr/bin/env bash
# True colour to index colour ("ZK_RudavUriz_18") as a user runs it on tools_colours.dxf: Enter at
# the first prompt converts the whole drawing and ends; picks convert what they select (a block
# reference its definition too) and the prompt comes again until Enter. Objects on the locked layer
# are converted and the layer is locked again. The colours are read back by ezdxf.
# Usage: true_colour.sh HOST MODULE FIXTURES
set -uo pipefail
host=$1 module=$2 fixtures=$3
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$e2e/scratch_home.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

# run NAME LINE...: the command and the lines, then the drawing saved; prints its colours.
run() {
  local name=$1
  shift
  cp "$fixtures/tools_colours.dxf" "$work/$name.dxf"
  printf '%s\n' ZK_RudavUriz_18 "$@" SAVEAS "$work/$name-out.dxf" >"$work/$name.txt"
  "$host" --console --load "$module" --script "$work/$name.txt" "$work/$name.dxf" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log"; fail "$name: the host failed"; }
  /usr/bin/python3 "$e2e/drawing_colours.py" "$work/$name-out.dxf" >"$work/$name-colours.txt"
}

# expect NAME LINE...: each line is one of the drawing's colours.
expect() {
  local name=$1 line
  shift
  for line in "$@"; do
    grep -Fxq "$line" "$work/$name-colours.txt" || { cat "$work/$name-colours.txt"; fail "$name: no \"$line\""; }
  done
}

run whole_drawing ''
expect whole_drawing "LINE@0 1" "LINE@10 5" "LINE@20 0" "LINE@30 256" "LINE@40 3" "MTEXT@60 256 {Red} text" \
  "MTEXT@80 256 \\C1;Red" "MTEXT@100 256 \\c255" "BLOCK TC CIRCLE 5" "LAYER TRUE 1" "LAYER 0 7" "LAYER LOCKED 7 locked"
prompts=$(grep -o "选择图形：" "$work/whole_drawing.log" | wc -l)
((prompts == 1)) || fail "whole_drawing: asked $prompts times"
grep -Fq "选择图形：< 回车全选 >" "$work/whole_drawing.log" || fail "whole_drawing: no first prompt"

# The red line picked, then at the second prompt the block reference (on its circle); the
# multiline text and the line on the locked layer were not picked.
run picked '50,0' '' '210,0' '' ''
expect picked "LINE@0 1" "BLOCK TC CIRCLE 5" "MTEXT@60 256 {\\c16711680;Red} text" "LINE@40 true 0,255,0" \
  "LAYER TRUE true 250,0,0" "LAYER LOCKED 7 locked"
grep -Fq "选择图形：< 回车全选 >" "$work/picked.log" && grep -Fq "选择图形：找到" "$work/picked.log" ||
  { cat "$work/picked.log"; fail "picked: the second prompt was not asked"; }

# A ByLayer line picked: its layer's true colour becomes an index colour; the line stays ByLayer.
run by_layer '50,30' '' ''
expect by_layer "LINE@30 256" "LAYER TRUE 1" "LINE@0 true 255,0,0"

# The line on the locked layer is converted; the layer is locked again.
run locked '50,40' '' ''
expect locked "LINE@40 3" "LAYER LOCKED 7 locked"
echo ok
