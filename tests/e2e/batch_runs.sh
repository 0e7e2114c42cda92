#!/usr/bin/env bash
# Batch runs as users meet them, through the console host with the plug-in:
#   keys      while a batch plots, only the abort button of dialogs 712 and 806 acts: Esc and the
#             close box ask "是否中断打印 ？" as the button does (Yes: one sheet is plotted, the stop
#             says so and the host ends with status 1); Enter
#             neither opens another dialog nor plots the batch a second time;
#   proposal  with "合并PDF" the save dialog proposes the drawing's name in the "PDF" folder beside
#             it, and accepting the proposal puts the merged file there, the PDF add-in loaded
#             before its command is called (no unknown command);
#   at once   two merged batches of two drawings plot at the same time under one user (one home and
#             documents folder, each host with a profile of its own, as with two CAD profiles):
#             each merged PDF holds its own drawing's sheets only, no page file is left behind, no
#             "PDF" folder is made beside a drawing whose merged file goes elsewhere, and the saved
#             drawings keep no marker layer.
# Usage: batch_runs.sh HOST MODULE DRIVERS FIXTURES SAMPLE
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4 sample=$5
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
mkdir -p "$APPDATA/Zenkor"
cp "$fixtures/frame_batch.tk" "$APPDATA/Zenkor/BPlot_TK.tk"

# run NAME DRAWING LINES...: the host on a copy of the drawing in $out/NAME with the script lines;
# the transcript in $out/NAME/transcript.txt, the exit status returned.
run() {
  local name=$1 drawing=$2
  shift 2
  mkdir -p "$out/$name"
  cp "$drawing" "$out/$name/d.dxf"
  printf '%s\n' "$@" >"$out/$name/script.txt"
  "$host" --console --load "$module" --script "$out/$name/script.txt" "$out/$name/d.dxf" \
    >"$out/$name/transcript.txt" 2>&1
}
# The lines that open a batch dialog of the drawing's sheets: Enter traverses, the popup takes
# "当前模型", and the command's pumps end before the dialog's lines.
generic=(ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0')
frame=(ZK_RudavUriz_4 '' '::dialog 605 key Enter' '::move 0,0')
pdfs() { find "$out/$1/PDF" -name '*.pdf' 2>/dev/null | wc -l; }

for dialog in 712 806; do
  if [ $dialog = 712 ]; then lines=("${generic[@]}") drawing=$sample sheets=8; else
    lines=("${frame[@]}") drawing=$fixtures/frame_batch.dxf sheets=4; fi
  for action in 'key Esc' close; do
    name=keys_${dialog}_${action// /_}
    # The stop is told with the sheets written, and the batch ends as failed (status 1).
    status=0
    run "$name" "$drawing" "${lines[@]}" "::dialog $dialog click 1" "::dialog $dialog $action" '::msgbox YES' ||
      status=$?
    [ $status = 1 ] || { cat "$out/$name/transcript.txt"; fail "$name: the stopped run ended with status $status"; }
    grep -q '\[Zenkor\] 是否中断打印 ？' "$out/$name/transcript.txt" || fail "$name: the abort was not asked about"
    grep -qF "打印已中断：共 $sheets 张图纸，已写出 1 张。" "$out/$name/transcript.txt" ||
      { cat "$out/$name/transcript.txt"; fail "$name: the stop did not say how many sheets were written"; }
    [ "$(pdfs "$name")" = 1 ] || { cat "$out/$name/transcript.txt"; fail "$name: $(pdfs "$name") PDFs, not the first alone"; }
  done
  name=keys_${dialog}_Enter
  run "$name" "$drawing" "${lines[@]}" "::dialog $dialog click 1" "::dialog $dialog key Enter" ||
    { cat "$out/$name/transcript.txt"; fail "$name: the run failed"; }
  [ "$(pdfs "$name")" = $sheets ] || fail "$name: $(pdfs "$name") PDFs instead of $sheets"
  runs=$(grep -c '^打开: .*/PDF（' "$out/$name/transcript.txt" || true)
  [ "$runs" = 1 ] || { cat "$out/$name/transcript.txt"; fail "$name: the batch ran $runs times"; }
done

# The proposed merged file, accepted as proposed.
run proposal "$sample" "${generic[@]}" '::dialog 712 check 903 1' '::dialog 712 click 1' \
  "::file $out/proposal/PDF/d.pdf" || { cat "$out/proposal/transcript.txt"; fail "the proposal run failed"; }
grep -qF "起始位置：$out/proposal/PDF/d.pdf" "$out/proposal/transcript.txt" ||
  { grep '起始位置' "$out/proposal/transcript.txt"; fail "the merged file is not proposed as PDF/d.pdf"; }
[ "$(pdfinfo "$out/proposal/PDF/d.pdf" | sed -n 's/^Pages: *//p')" = 8 ] || fail "PDF/d.pdf is not the merged file"
! grep -q '未知命令' "$out/proposal/transcript.txt" || fail "the merge called an unknown command"

# Two drawings of the same sheets told apart by their drawing numbers: JS-0n and KB-0n. The second
# one's host has its own profile, plotter folders and plug-in data.
sed 's/^JS-0/KB-0/' "$sample" >"$out/kb.dxf"
second=$out/second/AppData/Roaming
mkdir -p "$second/cadhost/r25.1/chs" "$out/second/plotters"
sed "s|=$out/plotters|=$out/second/plotters|" "$APPDATA/cadhost/r25.1/chs/profile.txt" \
  >"$second/cadhost/r25.1/chs/profile.txt"
cp -r "$APPDATA/Zenkor" "$second/Zenkor"
for round in 1 2; do
  for name in js kb; do
    drawing=$sample appdata=$APPDATA
    [ $name = kb ] && drawing=$out/kb.dxf appdata=$second
    APPDATA=$appdata run "${name}_$round" "$drawing" "${generic[@]}" '::dialog 712 check 903 1' \
      '::dialog 712 click 1' "::file $out/${name}_$round/merged.pdf" '::cancel' SAVEAS "$out/${name}_$round/saved.dxf" &
  done
  wait
  for name in js kb; do
    merged=$out/${name}_$round/merged.pdf
    [ -s "$merged" ] || { cat "$out/${name}_$round/transcript.txt"; fail "round $round: $name was not merged"; }
    [ "$(pdfinfo "$merged" | sed -n 's/^Pages: *//p')" = 8 ] || fail "round $round: $name has not 8 pages"
    mine=$(echo $name | tr a-z A-Z) theirs=KB
    [ $name = kb ] && theirs=JS
    for page in 1 2 3 4 5 6 7 8; do
      text=$(pdftotext -f $page -l $page "$merged" -)
      grep -q -- "$mine-0$page" <<<"$text" || fail "round $round: page $page of $name does not show $mine-0$page"
      ! grep -q -- "$theirs-0" <<<"$text" || fail "round $round: page $page of $name shows the other drawing's sheet"
    done
    [ ! -e "$out/${name}_$round/PDF" ] || fail "round $round: a PDF folder was made beside $name"
    /usr/bin/python3 - "$out/${name}_$round/saved.dxf" <<'PY' || fail "round $round: $name keeps the marker layer"
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
sys.exit("Temp_PlotLayer" in doc.layers)
PY
  done
done
left=$(find "$out/home" -type f -name '[0-9]*.pdf' | head -5)
[ -z "$left" ] || fail "page files were left: $left"
echo "batch runs: keys while plotting, the proposed merged file, two merged batches at once"
