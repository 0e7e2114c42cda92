#!/usr/bin/env bash
# Sheets made to cost every walk much work (tests/fixtures/make_work_bound_sheets.py), as a user
# meets them, with every work budget made small (QUORLIN_WORK_LIMIT) so that each run shows its
# bound in a second: the plot of each sheet to PDF ends at its bound, says so and writes its page;
# a pick (LIST) inside the sheet ends at its bound, says so and takes the array; the plug-in's
# generic batch (command 2) ends its search for frames within its bound and opens its dialog; a
# dimension over copies of copies of an empty block plots whole and is picked at once, and over
# copies of copies of a line ends at its bound or at Esc; ZOOM E on the tree of blocks that each
# hold two references to the next and one back to the first ends at once, and command 2 beside
# twenty references to that tree ends too. Each run must end by itself within its time limit.
# Usage: work_bounds.sh HOST MODULE DRIVERS FIXTURES
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
examples=$(cd "$fixtures/../../examples" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$e2e/plot_home.sh"
plot_home "$out" "$drivers"
cp "$examples/plotters/Quorlin_PDF.pc3" "$examples/plotters/Quorlin_PDF.pmp" "$out/plotters/"
limit=5000000

# run NAME DRAWING WITH_MODULE LINES...: the console host on a copy of the drawing runs the lines
# under the small bound ($limit); its transcript is $out/NAME/transcript.txt and its exit status is
# echoed.
run() {
  local name=$1 drawing=$2 with_module=$3
  shift 3
  local dir=$out/$name
  mkdir -p "$dir/appdata"
  cp "$fixtures/work_bounds/$drawing" "$dir/sheet.dxf"
  printf '%s\n' "$@" >"$dir/script.txt"
  local load=()
  [ "$with_module" = yes ] && load=(--load "$module")
  cp -r "$APPDATA/cadhost" "$dir/appdata/"
  local status=0
  (cd "$dir" && APPDATA=$dir/appdata QUORLIN_WORK_LIMIT=$limit timeout 60 "$host" --console "${load[@]}" \
    --script "$dir/script.txt" "$dir/sheet.dxf" >"$dir/transcript.txt" 2>&1) || status=$?
  ((status != 124)) || { cat "$dir/transcript.txt"; fail "$name: the host did not end in 60 s"; }
  echo "$status"
}

plot() { # the "-plot" answers for the A3 sheet to the file $1
  printf '%s\n' -plot y Model Quorlin_PDF.pc3 'ISO_A3_(420.00_x_297.00_MM)' M L N W 0,0 420,297 F C N . Y A "$1" N Y
}

told() { # told NAME TEXT: the run's transcript holds the text
  grep -qF "$2" "$out/$1/transcript.txt" || { cat "$out/$1/transcript.txt"; fail "$1: \"$2\" is not told"; }
}

for sheet in zigzag_ring hatched_ring nested_squares spline_ring blank_text hidden_half many_arrays; do
  status=$(run "$sheet" "$sheet.dxf" no $(plot "$out/$sheet/sheet.pdf") ZOOM W -10,-10 430,350 LIST 100,160 '')
  [ "$status" = 0 ] || { cat "$out/$sheet/transcript.txt"; fail "$sheet: status $status"; }
  told "$sheet" "绘图的工作量已达上限（$limit 个单位），其余内容未画出"
  qpdf --check "$out/$sheet/sheet.pdf" >/dev/null || fail "$sheet: the PDF is not sound"
  told "$sheet" '找到 1 个'
  told "$sheet" '个副本）过大，未能逐个副本检查，已按选中处理。'

  # The search ends and its dialog opens (and is closed: the plot of a sheet is the plot's above).
  status=$(run "${sheet}_batch" "$sheet.dxf" yes ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 2')
  [ "$status" = 0 ] || { cat "$out/${sheet}_batch/transcript.txt"; fail "${sheet}_batch: status $status"; }
  told "${sheet}_batch" '[计算图框............] 10/10'
done

# A dimension over copies of copies of an empty block plots whole at once and a pick on its line takes
# it; over copies of copies of a line, its plot ends at its bound and says so, or at the script's Esc
# with no file.
status=$(run dimension dimension_over_nothing.dxf no $(plot "$out/dimension/sheet.pdf") LIST 100,200 '')
[ "$status" = 0 ] || { cat "$out/dimension/transcript.txt"; fail "dimension: status $status"; }
! grep -qF '工作量已达上限' "$out/dimension/transcript.txt" || fail "dimension: the plot or the pick reached its bound"
qpdf --check "$out/dimension/sheet.pdf" >/dev/null || fail "dimension: the PDF is not sound"
told dimension '找到 1 个'
status=$(run dimension_lines dimension_over_lines.dxf no $(plot "$out/dimension_lines/sheet.pdf"))
[ "$status" = 0 ] || { cat "$out/dimension_lines/transcript.txt"; fail "dimension_lines: status $status"; }
told dimension_lines "绘图的工作量已达上限（$limit 个单位），其余内容未画出"
qpdf --check "$out/dimension_lines/sheet.pdf" >/dev/null || fail "dimension_lines: the PDF is not sound"
run dimension_esc dimension_over_lines.dxf no $(plot "$out/dimension_esc/sheet.pdf") '::key Esc' >/dev/null
told dimension_esc '*取消*'
[ ! -e "$out/dimension_esc/sheet.pdf" ] || fail "dimension_esc: a PDF was written"

status=$(run tree_zoom cyclic_tree.dxf no ZOOM E)
[ "$status" = 0 ] || { cat "$out/tree_zoom/transcript.txt"; fail "tree_zoom: status $status"; }
! grep -qF '工作量已达上限' "$out/tree_zoom/transcript.txt" || fail "tree_zoom: the measuring reached its bound"
status=$(run tree_batch cyclic_tree.dxf yes ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 2')
[ "$status" = 0 ] || { cat "$out/tree_batch/transcript.txt"; fail "tree_batch: status $status"; }
echo "ok"
