#!/usr/bin/env bash
# Frames that the frame search's work bound leaves unmeasured are still sheets
# (tests/fixtures/make_unchecked_frames.py), under a small bound (QUORLIN_WORK_LIMIT):
#   layout_frame       200 arrays spend the bound in model space; the A2 frame of the layout,
#                      traversed after it (模型+布局), is a sheet of 594 x 420 (command 2)
#   unmeasured_frames  a frame holding a block of 4,001 lines spends the bound; the frame reference
#                      and the frame array after it are sheets of their block's size (commands 2
#                      and 5)
#   field_read_frames  reading the first frame's title field walks that block; the second frame is
#                      a sheet (commands 2 and 4)
# Each search tells its bound, and how many frames it kept unmeasured where it kept any; each
# dialog lists every sheet (its list written by the script), each of its frame's size, and the
# command ends with status 0.
# Usage: unchecked_frames.sh HOST MODULE DRIVERS FIXTURES
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"

# The traversal popup's third choice, 模型+布局, clicked.
model_and_layouts=('::dialog 605 mouse 0 down 60,72' '::dialog 605 mouse 0 up 60,72')

# check NAME DRAWING LIMIT COMMAND DIALOG SIZE_COLUMN SIZES TOLD POPUP...: the command on a copy of the
# drawing under the bound, its traversal popup answered by the POPUP lines; the dialog's list must
# hold one row for each of the SIZES (space-separated, in order) in its column SIZE_COLUMN, and the
# transcript the line TOLD.
check() {
  local name=$1 drawing=$2 limit=$3 command=$4 dialog=$5 column=$6 sizes=$7 told=$8
  shift 8
  local dir=$out/$name
  mkdir -p "$dir"
  plot_home "$dir" "$drivers"
  mkdir -p "$APPDATA/Zenkor"
  cp "$fixtures/frame_batch.tk" "$APPDATA/Zenkor/BPlot_TK.tk"
  cp "$fixtures/work_bounds/$drawing" "$dir/d.dxf"
  printf '%s\n' "$command" '' "$@" "::dialog $dialog cells 1164 $dir/rows.txt" "::dialog $dialog click 2" \
    >"$dir/script.txt"
  local status=0
  (cd "$dir" && QUORLIN_WORK_LIMIT=$limit timeout 120 "$host" --console --load "$module" \
    --script "$dir/script.txt" "$dir/d.dxf" >"$dir/transcript.txt" 2>&1) || status=$?
  [ "$status" = 0 ] || { cat "$dir/transcript.txt"; fail "$name ($command): status $status"; }
  grep -qF "$told" "$dir/transcript.txt" || { cat "$dir/transcript.txt"; fail "$name ($command): \"$told\" is not told"; }
  local listed
  listed=$(awk -F'\t' -v column="$column" '$2 == column { printf "%s%s", sep, $4; sep = " " }' "$dir/rows.txt")
  [ "$listed" = "$sizes" ] || { cat "$dir/rows.txt"; fail "$name ($command): sheets \"$listed\", not \"$sizes\""; }
}

bound() { echo "查找图框的工作量已达上限（$1 个单位），未能逐一检查的$2图框已按有内容保留。"; }
a3=42000x29700

# The layout's frame comes after 200 tiny frames of the arrays and the model's A3 frame.
layout_sizes=$(printf '1.0x1.0 %.0s' $(seq 200))"420x297 594x420"
check layout_frame layout_frame.dxf 5000000 ZK_RudavUriz_2 712 6 "$layout_sizes" "$(bound 5000000 ' 1 个')" \
  "${model_and_layouts[@]}"
check unmeasured_frames unmeasured_frames.dxf 40000 ZK_RudavUriz_2 712 6 "$a3 $a3 $a3" "$(bound 40000 ' 2 个')" \
  '::dialog 605 key Enter'
check unmeasured_frames_paper unmeasured_frames.dxf 40000 ZK_RudavUriz_5 830 5 "$a3 $a3 $a3" \
  "$(bound 40000 ' 2 个')" '::dialog 605 key Enter'
check field_read_frames field_read_frames.dxf 40000 ZK_RudavUriz_2 712 6 "$a3 $a3" "$(bound 40000 '')" \
  '::dialog 605 key Enter'
check field_read_frames_type field_read_frames.dxf 40000 ZK_RudavUriz_4 806 4 "A3 (420x297) A3 (420x297)" \
  "$(bound 40000 '')" '::dialog 605 key Enter'
echo "ok"
