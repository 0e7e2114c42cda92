#!/usr/bin/env bash
# Frames that do not show, as a user meets them (tests/fixtures/make_hidden_frames.py, one drawing
# for each case): a frame reference on a layer that is off, on a frozen layer, invisible; a
# reference whose block's border lies on a layer that is off; a polyline whose only content is a
# reference on a layer that is off. Each is a sheet, what it shows being the plot's business; an
# array of an empty block is none (its drawing's one sheet is the polyline frame beside it). Every
# case goes through (commands 2 and 5 in one session on the drawing):
#   command 2       Enter traverses the model, dialog 712's OK plots: the drawing's PDFs, each of
#                   its frame's size;
#   command 5       dialog 830's OK prints to a CUPS queue of the test's own (cups_queue.sh): one
#                   job of one page for each sheet;
#   multi-drawing   dialog 827 takes the folder of all the drawings and plots one PDF per drawing:
#                   a page for each sheet, of its frame's shape.
# Usage: hidden_frames.sh HOST MODULE DRIVERS FIXTURES
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/cups_queue.sh"
trap 'cups_queue_stop; rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
mkdir -p "$out/tmp"
export TMPDIR=$out/tmp
cups_queue_start "$out/cups" Quorlin_Queue || fail "no CUPS server"

# CASE:SHEETS:PAGE, PAGE the size in mm of the page each sheet plots to.
cases=(off:1:420x297 frozen:1:420x297 invisible:1:420x297 border_off:1:594x420 polyline_hidden:1:297x210
  empty_array:1:420x297)

# run DIR DRAWING LINE...: the console host with the plug-in on DIR/DRAWING runs the lines; it must end
# with status 0.
run() {
  local dir=$1 drawing=$2
  shift 2
  printf '%s\n' "$@" >"$dir/script.txt"
  local status=0
  timeout 120 "$host" --console --load "$module" --script "$dir/script.txt" "$dir/$drawing" \
    >"$dir/transcript.txt" 2>&1 || status=$?
  [ "$status" = 0 ] || { cat "$dir/transcript.txt"; fail "$dir/$drawing: the host ended with status $status"; }
}

# pages PDF PAGE [shape]: the PDF is sound and every one of its pages is PAGE (mm, within 0.5 mm,
# either way round), or with "shape" of PAGE's shape (its sides' ratio within 1 %); its page count
# is echoed.
pages() {
  local pdf=$1 page=$2 shape=${3:-}
  qpdf --check "$pdf" >/dev/null || fail "$pdf is no sound PDF"
  local count sizes
  count=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
  sizes=$(pdfinfo -f 1 -l "$count" "$pdf" | sed -n 's/^Page *[0-9]* size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
  awk -v page="$page" -v shape="$shape" -v want="$count" '{
      split(page, mm, "x"); a = $1 * 25.4 / 72; b = $2 * 25.4 / 72
      if (a < b) { t = a; a = b; b = t }
      if (shape != "") bad = bad || ((a / b) / (mm[1] / mm[2]) - 1) ^ 2 > 0.0001
      else bad = bad || (a - mm[1]) ^ 2 > 0.25 || (b - mm[2]) ^ 2 > 0.25
      n++ }
    END { exit !(n == want && !bad) }' <<<"$sizes" || fail "$pdf: pages of $sizes pts, not ${shape:+the shape of }$page mm"
  echo "$count"
}

mkdir -p "$out/all"
for entry in "${cases[@]}"; do
  IFS=: read -r name sheets page <<<"$entry"
  cp "$fixtures/hidden_frames/$name.dxf" "$out/all/"

  # Command 2, then command 5 on the same drawing.
  dir=$out/$name
  mkdir -p "$dir"
  cp "$fixtures/hidden_frames/$name.dxf" "$dir/"
  run "$dir" "$name.dxf" ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 712 click 1' \
    ZK_RudavUriz_5 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 830 click 1'
  mapfile -t pdfs < <(find "$dir" -name '*.pdf')
  ((${#pdfs[@]} == sheets)) || { cat "$dir/transcript.txt"; fail "command 2, $name: ${#pdfs[@]} PDFs, not $sheets"; }
  for pdf in "${pdfs[@]}"; do
    [ "$(pages "$pdf" "$page")" = 1 ] || fail "command 2, $name: $pdf is not one page"
  done
done

# The jobs of command 5, by the drawing their titles name.
declare -A jobs=()
while IFS=$'\t' read -r title media copies pdf; do
  [ "$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')" = 1 ] || fail "command 5: job $pdf of $title is not one page"
  jobs[${title%-Model}]=$((${jobs[${title%-Model}]:-0} + 1))
done < <(cups_queue_jobs Quorlin_Queue)

printf '%s\n' ZK_RudavUriz_Multi '::dialog 827 click 898' "::folder $out/all" '::dialog 827 click 899' \
  '::dialog 827 click 956' '::dialog 827 click 1' >"$out/multi.txt"
cp "$fixtures/multi/no_frames.dxf" "$out/open.dxf"
timeout 120 "$host" --console --load "$module" --script "$out/multi.txt" "$out/open.dxf" >"$out/multi.out" 2>&1 ||
  { cat "$out/multi.out"; fail "the multi-drawing batch failed"; }

for entry in "${cases[@]}"; do
  IFS=: read -r name sheets page <<<"$entry"
  [ "${jobs[$name]:-0}" = "$sheets" ] ||
    { cat "$out/$name/transcript.txt"; fail "command 5, $name: ${jobs[$name]:-0} jobs, not $sheets"; }
  pdf=$out/all/PDF/$name.pdf
  [ -f "$pdf" ] || { cat "$out/multi.out"; fail "multi-drawing, $name: no PDF"; }
  [ "$(pages "$pdf" "$page" shape)" = "$sheets" ] || fail "multi-drawing, $name: not $sheets pages"
done
echo "hidden frames: each a sheet of commands 2 and 5 and of the multi-drawing batch; an empty array none"
