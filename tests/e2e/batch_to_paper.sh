#!/usr/bin/env bash
# The batch to paper ("ZK_RudavUriz_5") as a user runs it, printing to a CUPS server of the test's
# own (tests/e2e/cups_queue.sh): on paper_sheets.dxf, whose record remembers three copies of sheet A
# on A4 and of sheet B on A3, dialog 830 lists both and prints them collated (jobs A B A B A B) and
# not collated (A A A B B B), each job a one-page PDF of its paper that reached the queue; both rows
# chosen with Ctrl take the paper chosen from B's paper cell; its
# paper count is a book that openpyxl reads back; a sheet whose marker the user erases is not
# printed; to PLT files the sheets go once each, named after
# the drawing and numbered (one sheet alone: the drawing's name); Esc while the batch plots asks to
# stop and Yes stops it (told, status 1); Cancel prints nothing; a queue that refuses the jobs has its sheets named.
# Usage: batch_to_paper.sh HOST MODULE DRIVERS FIXTURES CHECK
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4 check=$5
out=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/cups_queue.sh"
trap 'cups_queue_stop; rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
mkdir -p "$out/tmp"
export TMPDIR=$out/tmp
cups_queue_start "$out/cups" Quorlin_Queue || fail "no CUPS server"

# run NAME DRAWING LINE...: the command on a copy of the drawing, dialog 830 driven by the lines;
# the host ends with status 0 unless expected_status says otherwise.
run() {
  local name=$1 drawing=$2
  shift 2
  mkdir -p "$out/$name"
  cp "$fixtures/$drawing" "$out/$name/sheets.dxf"
  printf '%s\n' ZK_RudavUriz_5 '' '::dialog 605 key Enter' '::move 0,0' "$@" >"$out/$name/script.txt"
  local status=0
  "$host" --console --load "$module" --script "$out/$name/script.txt" "$out/$name/sheets.dxf" \
    >"$out/$name/transcript.txt" 2>&1 || status=$?
  [ $status = "${expected_status:-0}" ] ||
    { cat "$out/$name/transcript.txt"; fail "the $name run ended with status $status"; }
}

# The papers of the jobs the queue holds beyond the first `skip`: "4" for A4, "3" for A3, each
# checked to be one page of that paper.
papers_after() {
  local skip=$1 line papers=""
  while IFS=$'\t' read -r title media copies pdf; do
    local size short long
    size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
    [ "$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')" = 1 ] || fail "job $pdf is not one page"
    read -r short long < <(awk -v s="$size" 'BEGIN { split(s, p, " "); a = p[1] * 25.4 / 72; b = p[2] * 25.4 / 72
      if (a > b) { t = a; a = b; b = t } printf "%.0f %.0f\n", a, b }')
    case "$media:$short x $long" in
    *a4*:"210 x 297") papers+=4 ;;
    *a3*:"297 x 420") papers+=3 ;;
    *) fail "job $pdf: paper $media with a page of $short x $long mm" ;;
    esac
  done < <(cups_queue_jobs Quorlin_Queue | tail -n +"$((skip + 1))")
  echo "$papers"
}

run cancel paper_sheets.dxf '::dialog 830 click 2'
[ "$(papers_after 0)" = "" ] || fail "Cancel printed"

run collated paper_sheets.dxf "::dialog 830 png $out/collated/dialog.png" '::dialog 830 rclick 1164 0 0' \
  '::menu 统计纸张数' '::dialog 830 check 916 1' '::dialog 830 click 1'
[ -s "$out/collated/dialog.png" ] || fail "dialog 830 was not shown"
[ "$(papers_after 0)" = 434343 ] || { cat "$out/collated/transcript.txt"; fail "collated jobs: $(papers_after 0)"; }
book=$(sed -n 's/.*打开: \(.*纸张统计.*\.xlsx\).*/\1/p' "$out/collated/transcript.txt" | head -1)
[ -n "$book" ] || { cat "$out/collated/transcript.txt"; fail "no paper count book"; }
# The queue names its papers by their sizes, sorted by those names.
/usr/bin/python3 "$check" papercount "$book" "210 x 297 mm=3" "297 x 420 mm=3" || fail "the paper count book"

run sheets paper_sheets.dxf '::dialog 830 check 916 0' '::dialog 830 click 1'
[ "$(papers_after 6)" = 444333 ] || { cat "$out/sheets/transcript.txt"; fail "uncollated jobs: $(papers_after 6)"; }

# Erasing sheet B's marker (picked on its bottom edge) while the dialog is open drops its row.
run erased paper_sheets.dxf ERASE 900,0 '' '::dialog 830 check 916 1' '::dialog 830 click 1'
[ "$(papers_after 12)" = 444 ] || { cat "$out/erased/transcript.txt"; fail "after the erase: $(papers_after 12)"; }

# Both rows chosen with Ctrl, then a click without keys on sheet B's paper cell: the paper the popup
# takes (B's own, A3) goes to both sheets.
run selection paper_sheets.dxf '::dialog 830 click 1164 0 0' '::dialog 830 click 1164 1 0 ctrl' \
  '::dialog 830 click 1164 1 4' '::dialog 605 key Enter' '::dialog 830 check 916 0' '::dialog 830 click 1'
[ "$(papers_after 15)" = 333333 ] || { cat "$out/selection/transcript.txt"; fail "after choosing both rows: $(papers_after 15)"; }

mkdir -p "$out/plt_files"
run plt paper_sheets.dxf '::dialog 830 check 874 1' '::dialog 830 click 1' "::dialog 30002 set 14148 $out/plt_files" \
  '::dialog 30002 click 1'
[ "$(ls "$out/plt_files")" = "$(printf 'sheets_1.plt\nsheets_2.plt')" ] || { cat "$out/plt/transcript.txt"; fail "PLT files: $(ls "$out/plt_files")"; }
for file in "$out"/plt_files/*.plt; do
  [ "$(head -c 3 "$file")" = "IN;" ] || fail "$file is no HPGL/2"
done
[ "$(papers_after 21)" = "" ] || fail "PLT output printed"

# While the batch plots, Esc asks to stop as the abort button does: Yes leaves the first file alone.
mkdir -p "$out/esc_plt"
# The stop says how many of the sheets were written, and the batch ends as failed.
expected_status=1 run esc paper_sheets.dxf '::dialog 830 check 874 1' '::dialog 830 click 1' \
  "::dialog 30002 set 14148 $out/esc_plt" '::dialog 30002 click 1' '::dialog 830 key Esc' '::msgbox YES'
grep -q '\[Zenkor\] 是否中断打印 ？' "$out/esc/transcript.txt" || { cat "$out/esc/transcript.txt"; fail "Esc did not ask"; }
grep -qF '打印已中断：共 2 张图纸，已写出 1 张。' "$out/esc/transcript.txt" || { cat "$out/esc/transcript.txt"; fail "the stop was not told"; }
[ "$(ls "$out/esc_plt")" = sheets_1.plt ] || { cat "$out/esc/transcript.txt"; fail "after Esc: $(ls "$out/esc_plt")"; }

mkdir -p "$out/one_plt"
run one multi/one_frame.dxf '::dialog 830 check 874 1' '::dialog 830 click 1' \
  "::dialog 30002 set 14148 $out/one_plt" '::dialog 30002 click 1'
[ "$(ls "$out/one_plt")" = sheets.plt ] || { cat "$out/one/transcript.txt"; fail "one sheet: $(ls "$out/one_plt")"; }
# A queue that refuses every job (cupsreject): the sheets that failed are named once each, whatever
# their copies, nothing reaches the queue, and the host's exit status tells the failure.
cupsreject Quorlin_Queue || fail "cupsreject failed"
mkdir -p "$out/refused"
cp "$fixtures/paper_sheets.dxf" "$out/refused/sheets.dxf"
printf '%s\n' ZK_RudavUriz_5 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 830 check 873 1' \
  '::dialog 830 check 916 1' '::dialog 830 click 1' '::msgbox OK' >"$out/refused/script.txt"
status=0
"$host" --console --load "$module" --script "$out/refused/script.txt" "$out/refused/sheets.dxf" \
  >"$out/refused/transcript.txt" 2>&1 || status=$?
[ "$status" = 1 ] || { cat "$out/refused/transcript.txt"; fail "the refused batch ended with status $status"; }
[ "$(grep -c '以下图纸打印失败：' "$out/refused/transcript.txt")" = 1 ] ||
  { cat "$out/refused/transcript.txt"; fail "the refused sheets were not named once"; }
grep -q '以下图纸打印失败：第 1, 2 张' "$out/refused/transcript.txt" || { cat "$out/refused/transcript.txt"; fail "the refused sheets are not 1 and 2"; }
[ "$(papers_after 21)" = "" ] || fail "a refused job reached the queue"
cupsaccept Quorlin_Queue
echo "batch to paper: collated and uncollated copies reached the queue on their papers; paper count book checked; PLT files named after the drawing; Cancel printed nothing; refused jobs named"
