#!/usr/bin/env bash
# A3 sheets whose hatches cost much to draw (tests/fixtures/make_costly_hatches.py) as a user meets
# them: "-plot" of each to PDF ends at once with a sound page holding the frame and the circle and
# nothing said left out (a pattern whose only dash is a gap, a million dashes, 1,500 round islands,
# sixty rings round the sheet), and a pick (LIST) in the sheet's middle ends too. The plot of the
# sixty rings, each with 200,000 lines round the sheet and none on it, takes no more memory than
# the plot of a sheet without them: no hatch keeps its lines. Each run must end by itself within
# its time limit.
# Usage: costly_hatches.sh HOST DRIVERS FIXTURES
set -uo pipefail
host=$1 drivers=$2 fixtures=$3
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
examples=$(cd "$fixtures/../../examples" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$e2e/plot_home.sh"
plot_home "$out" "$drivers"
cp "$examples/plotters/Quorlin_PDF.pc3" "$examples/plotters/Quorlin_PDF.pmp" "$out/plotters/"

# run NAME DRAWING LINES...: the console host on a copy of the drawing runs the lines; its transcript
# is $out/NAME/transcript.txt, its peak resident memory in kilobytes $out/NAME/peak, and its exit
# status is echoed.
run() {
  local name=$1 drawing=$2
  shift 2
  local dir=$out/$name
  mkdir -p "$dir/appdata"
  cp "$fixtures/costly_hatches/$drawing" "$dir/sheet.dxf"
  printf '%s\n' "$@" >"$dir/script.txt"
  cp -r "$APPDATA/cadhost" "$dir/appdata/"
  local status=0
  (cd "$dir" && APPDATA=$dir/appdata /usr/bin/python3 -c '
import resource, subprocess, sys
status = subprocess.call(["timeout", "60"] + sys.argv[2:])
open(sys.argv[1], "w").write(str(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
sys.exit(status)' "$dir/peak" "$host" --console --script "$dir/script.txt" "$dir/sheet.dxf" \
    >"$dir/transcript.txt" 2>&1) || status=$?
  ((status != 124)) || { cat "$dir/transcript.txt"; fail "$name: the host did not end in 60 s"; }
  echo "$status"
}

plot() { # the "-plot" answers for the A3 sheet to the file $1
  printf '%s\n' -plot y Model Quorlin_PDF.pc3 'ISO_A3_(420.00_x_297.00_MM)' M L N W 0,0 420,297 F C N . Y A "$1" N Y
}

for sheet in gap_pattern wide_gap_pattern long_dashes many_islands rings_round; do
  status=$(run "$sheet" "$sheet.dxf" $(plot "$out/$sheet/sheet.pdf") ZOOM W -10,-10 430,350 LIST 210,150 '')
  [ "$status" = 0 ] || { cat "$out/$sheet/transcript.txt"; fail "$sheet: status $status"; }
  ! grep -qF '已达上限' "$out/$sheet/transcript.txt" || { cat "$out/$sheet/transcript.txt"; fail "$sheet: cut short"; }
  qpdf --check "$out/$sheet/sheet.pdf" >/dev/null || fail "$sheet: the PDF is not sound"
  pdftoppm -r 50 -gray -singlefile "$out/$sheet/sheet.pdf" "$out/$sheet/page" || fail "$sheet: pdftoppm"
  dark=$(/usr/bin/python3 -c '
import sys
magic, size, depth, pixels = open(sys.argv[1], "rb").read().split(b"\n", 3)
print(sum(1 for b in pixels if b < 200))' "$out/$sheet/page.pgm")
  ((dark > 1000)) || fail "$sheet: the frame and the circle are not drawn ($dark dark pixels)"
done

# The rings take what the plot of the pattern of gaps takes, give or take 64 MB (each ring kept
# its 6 MB of lines before).
rings=$(cat "$out/rings_round/peak") gaps=$(cat "$out/gap_pattern/peak")
((rings < gaps + 65536)) || fail "the rings' plot peaked at $rings KB, the gaps' at $gaps KB"
echo "ok"
