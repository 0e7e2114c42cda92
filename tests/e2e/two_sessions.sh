#!/usr/bin/env bash
# Two sessions of one user at the same time, round after round: two console hosts with the plug-in
# that share the user's plug-in data folder (Zenkor under APPDATA), each with a host profile and
# plotter folders of its own, as with two CAD profiles of one user.
#   stamps  both plot a frame-type batch of four sheets with the registration stamp: every page of
#           both shows the stamp at its position, and no stamp picture stays behind;
#   merge   both plot a merged generic batch of eight sheets without the PDF add-in (the host's
#           folder holds none), so both merge through the fallback program Kolder.exe and its list
#           files in the shared data folder: every merged PDF holds its own drawing's eight sheets in
#           order, and the sessions' merges take turns.
# Usage: two_sessions.sh HOST MODULE DRIVERS FIXTURES SAMPLE
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4 sample=$5
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out/a" "$drivers"
data=$APPDATA/Zenkor
mkdir -p "$data"
cp "$fixtures/frame_batch.tk" "$data/BPlot_TK.tk"
cp "$fixtures/frame_batch.zklib2" "$data/Stamp.zklib2"
# The second session: the same home, a profile and plotter folders of its own, the same data folder.
second=$out/b/AppData/Roaming
mkdir -p "$second/cadhost/r25.1/chs" "$out/b/plotters" "$out/b/styles"
sed "s|=$out/a/|=$out/b/|" "$APPDATA/cadhost/r25.1/chs/profile.txt" >"$second/cadhost/r25.1/chs/profile.txt"
ln -s "$data" "$second/Zenkor"

# session NAME APPDATA HOST DRAWING LINES...: the host on a copy of the drawing in $out/NAME.
session() {
  local name=$1 appdata=$2 program=$3 drawing=$4
  shift 4
  mkdir -p "$out/$name"
  cp "$drawing" "$out/$name/d.dxf"
  printf '%s\n' "$@" >"$out/$name/script.txt"
  APPDATA=$appdata "$program" --console --load "$module" --script "$out/$name/script.txt" "$out/$name/d.dxf" \
    >"$out/$name/transcript.txt" 2>&1 || { cat "$out/$name/transcript.txt"; echo "FAIL: the $name run failed" >&2; return 1; }
}
frame=(ZK_RudavUriz_4 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 806 check 864 1' '::dialog 806 click 1'
  '::dialog 822 check 942 1' '::dialog 822 click 1')
for round in 1 2 3 4; do
  session "stamps_a_$round" "$APPDATA" "$host" "$fixtures/frame_batch.dxf" "${frame[@]}" &
  a=$!
  session "stamps_b_$round" "$second" "$host" "$fixtures/frame_batch.dxf" "${frame[@]}" &
  b=$!
  wait $a || fail "round $round: the first session failed"
  wait $b || fail "round $round: the second session failed"
  for name in a b; do
    pdfs=("$out/stamps_${name}_$round"/PDF/*.pdf)
    [ "${#pdfs[@]}" = 4 ] || fail "round $round, session $name: ${#pdfs[@]} PDFs"
    for pdf in "${pdfs[@]}"; do
      pdftoppm -r 20 -f 1 -l 1 "$pdf" "$out/page"
      /usr/bin/python3 - "$out"/page*.ppm <<'PY' || fail "round $round, session $name: $(basename "$pdf") has no stamp"
import sys
data = open(sys.argv[1], "rb").read()
fields = data.split(maxsplit=4)
width = int(fields[1])
pixels = fields[4]
# The registration stamp's centre: 50 mm from the left, 30 mm above the bottom of the A3 page.
x, y = round(50 / 25.4 * 20), round((297 - 30) / 25.4 * 20)
r, g, b = pixels[3 * (y * width + x): 3 * (y * width + x) + 3]
sys.exit(0 if r > 200 and g < 60 and b < 60 else f"pixel ({x}, {y}) is {r, g, b}")
PY
      rm -f "$out"/page*.ppm
    done
  done
done
left=$(find "$data" -type f -path '*Zenkor_Temp*')
[ -z "$left" ] || fail "stamp pictures were left: $left"

# A host program folder without the PDF add-in: the program and its data folder moved there.
mkdir -p "$out/hostbin"
cp "$host" "$out/hostbin/"
cp -r "$(dirname "$host")/data" "$out/hostbin/data"
bare=$out/hostbin/$(basename "$host")
sed 's/^JS-0/KB-0/' "$sample" >"$out/kb.dxf"
# The drawings' sheets need the scale 1:1 where the default is 1:100: the first proposal in the
# user's profile is taken silently and becomes the shared default (here, alone, so that neither
# session is asked).
session merge_scale "$APPDATA" "$bare" "$sample" ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' \
  '::dialog 712 click 2' || fail "the first proposal was not taken"
generic=(ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' '::dialog 712 check 903 1' '::dialog 712 click 1')
for round in 1 2 3; do
  session "merge_a_$round" "$APPDATA" "$bare" "$sample" "${generic[@]}" "::file $out/merge_a_$round.pdf" \
    '::msgbox OK' '::msgbox OK' &
  a=$!
  session "merge_b_$round" "$second" "$bare" "$out/kb.dxf" "${generic[@]}" "::file $out/merge_b_$round.pdf" \
    '::msgbox OK' '::msgbox OK' &
  b=$!
  wait $a || fail "round $round: the first session failed"
  wait $b || fail "round $round: the second session failed"
  for name in a b; do
    merged=$out/merge_${name}_$round.pdf
    [ -s "$merged" ] || { cat "$out/merge_${name}_$round/transcript.txt"; fail "round $round: $name was not merged"; }
    grep -q 'Kolder.exe' "$out/merge_${name}_$round/transcript.txt" || fail "round $round: $name did not merge through Kolder.exe"
    [ "$(pdfinfo "$merged" | sed -n 's/^Pages: *//p')" = 8 ] || fail "round $round: $name has not 8 pages"
    mine=JS theirs=KB
    [ $name = b ] && mine=KB theirs=JS
    for page in 1 2 3 4 5 6 7 8; do
      text=$(pdftotext -f $page -l $page "$merged" -)
      grep -q -- "$mine-0$page" <<<"$text" || fail "round $round: page $page of $name does not show $mine-0$page"
      ! grep -q -- "$theirs-0" <<<"$text" || fail "round $round: page $page of $name shows the other session's sheet"
    done
  done
done
echo "two sessions of one user: every stamp on every page, every merge through Kolder.exe its own"
