#!/usr/bin/env bash
# U after the batches to files, as a user runs them: the generic batch ("ZK_RudavUriz_2", the
# traversal, dialog 712) and the frame-type batch ("ZK_RudavUriz_4", dialog 806, with a title-block
# library of the drawing's frames) on examples/sample.dxf, tests/fixtures/frame_batch.dxf and
# frame_sheets.dxf, the dialog's OK plotting through the internal commands the batch queues, or its
# Cancel. The first U takes the whole batch back as one step named by the command typed, with
# nothing left over ("已放弃 ZK_RudavUriz_2。"): also what the dialog put in the drawing after the
# command had ended (the drawing's plot options "DWG_PLOT_SETTING" and the remembered scales
# "SC_INFOR", each a dictionary holding its record). The drawing then saved is the drawing saved
# untouched, but for the handle seed (the handles the batch used stay used) and the extents the
# batch measured; the layer VIEWPORTS, which the sample's viewports name but its layer table
# lacks, is made when the drawing is read and is in both. On the sample after the generic batch, a
# second U finds nothing more.
# Usage: undo_batch.sh HOST MODULE DRIVERS FIXTURES SAMPLE
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4 sample=$5
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"

# run NAME DRAWING LIBRARY LINES...: the lines, then QSAVE, on a copy of the drawing with the
# title-block library in the user's folder.
run() {
  local name=$1 drawing=$2 library=$3
  shift 3
  plot_home "$out/$name" "$drivers"
  mkdir -p "$APPDATA/Zenkor"
  cp "$library" "$APPDATA/Zenkor/BPlot_TK.tk"
  cp "$drawing" "$out/$name/drawing.dxf"
  printf '%s\n' "$@" QSAVE >"$out/$name/script.txt"
  "$host" --console --load "$module" --script "$out/$name/script.txt" "$out/$name/drawing.dxf" \
    >"$out/$name/transcript.txt" 2>"$out/$name/errors.txt" ||
    { cat "$out/$name/transcript.txt" "$out/$name/errors.txt"; fail "the $name run failed"; }
}

# The saves, without the values of $HANDSEED and of the extents, which the frame-type batch's zoom
# measured (the drawing's own extents, which any zoom to them brings up to date: nothing the batch
# put in the drawing; the untouched save gives those the file gave).
strip() {
  awk '$0 == "  9" || $0 == "  0" { skip = 0 }
    skip { next }
    /^\$(HANDSEED|EXTMIN|EXTMAX|PEXTMIN|PEXTMAX)$/ { skip = 1; next }
    { print }' "$1"
}

# check NAME UNTOUCHED SAID: what U said, and the save compared with the untouched drawing's.
check() {
  local name=$1 untouched=$2 said_expected=$3
  local said
  said=$(grep -E '已放弃|没有可以放弃' "$out/$name/transcript.txt" || true)
  [ "$said" = "$said_expected" ] || { cat "$out/$name/transcript.txt"; fail "$name: U said: $said"; }
  grep -q 'Plot_Temp' "$out/$name/transcript.txt" &&
    fail "$name: an internal command is named: $(grep Plot_Temp "$out/$name/transcript.txt")"
  diff <(strip "$out/$untouched/drawing.dxf") <(strip "$out/$name/drawing.dxf") >"$out/$name/diff.txt" ||
    fail "$name: the drawing after U differs from the untouched one: $(head -20 "$out/$name/diff.txt")"
  return 0
}

generic=(ZK_RudavUriz_2 '' '::dialog 605 key Enter')
# "::move" ends the lines the command's message pumps take: the dialog opens when it has ended.
frames=(ZK_RudavUriz_4 '' '::dialog 605 key Enter' '::move 0,0')
taken2='已放弃 ZK_RudavUriz_2。'
taken4='已放弃 ZK_RudavUriz_4。'

run sample "$sample" "$fixtures/tk/sample.tk"
run sample_generic_ok "$sample" "$fixtures/tk/sample.tk" "${generic[@]}" '::dialog 712 click 876' \
  '::dialog 716 set 216 JS-' '::dialog 716 click 1' '::dialog 712 click 1' U U
count=$(find "$out/sample_generic_ok/PDF" -name 'JS-0?.pdf' | wc -l)
[ "$count" = 8 ] || { cat "$out/sample_generic_ok/transcript.txt"; fail "$count PDFs instead of 8"; }
check sample_generic_ok sample "$taken2"$'\n没有可以放弃的操作。'
grep -qx 'VIEWPORTS' "$out/sample/drawing.dxf" || fail "the layer VIEWPORTS is not made on reading"
run sample_frames_cancel "$sample" "$fixtures/tk/sample.tk" "${frames[@]}" '::dialog 806 click 2' U
check sample_frames_cancel sample "$taken4"

run frame_batch "$fixtures/frame_batch.dxf" "$fixtures/frame_batch.tk"
run frame_batch_generic_cancel "$fixtures/frame_batch.dxf" "$fixtures/frame_batch.tk" "${generic[@]}" \
  '::dialog 712 click 2' U
check frame_batch_generic_cancel frame_batch "$taken2"
run frame_batch_frames_ok "$fixtures/frame_batch.dxf" "$fixtures/frame_batch.tk" "${frames[@]}" \
  '::dialog 806 click 1' U
count=$(find "$out/frame_batch_frames_ok/PDF" -name '*.pdf' | wc -l)
[ "$count" = 4 ] || { cat "$out/frame_batch_frames_ok/transcript.txt"; fail "$count PDFs instead of 4"; }
check frame_batch_frames_ok frame_batch "$taken4"

run frame_sheets "$fixtures/frame_sheets.dxf" "$fixtures/tk/catalogue.tk"
run frame_sheets_generic_ok "$fixtures/frame_sheets.dxf" "$fixtures/tk/catalogue.tk" "${generic[@]}" \
  '::dialog 712 click 1' U
check frame_sheets_generic_ok frame_sheets "$taken2"
run frame_sheets_frames_cancel "$fixtures/frame_sheets.dxf" "$fixtures/tk/catalogue.tk" "${frames[@]}" \
  '::dialog 806 click 2' U
check frame_sheets_frames_cancel frame_sheets "$taken4"
echo "U after commands 2 and 4 on the three drawings: one step named by the command took everything back"
