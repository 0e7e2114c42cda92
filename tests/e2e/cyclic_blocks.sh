#!/usr/bin/env bash
# A drawing whose blocks reference each other (tests/fixtures/make_cyclic_blocks_fixture.py:
# FRAME_A holds FRAME_B, FRAME_B holds FRAME_A, SELF holds SELF twice) as a user meets it: opening
# it names each cycle on the command line, as an audit does; the host's ZOOM E, ZOOM W, a window
# selection (LIST), REGEN and a plot to PNG, the plug-in's generic batch (command 2, with frames
# found by their border, so that the border test walks the nested blocks) and the outer frame
# (command 17) each run to their end, drawing every block once around its cycle; the saved drawing
# keeps every reference the file had.
# Usage: cyclic_blocks.sh HOST MODULE DRIVERS FIXTURES
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
examples=$(cd "$fixtures/../../examples" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$e2e/plot_home.sh"
plot_home "$out" "$drivers"
cp "$examples/plotters/Quorlin_PNG.pc3" "$examples/plotters/Quorlin_PNG.pmp" "$out/plotters/"

# run NAME WITH_MODULE LINES...: the console host on a copy of the drawing, given on its command
# line, runs the lines; its transcript is $out/NAME/transcript.txt. The run must end by itself,
# successfully, and name both cycles.
run() {
  local name=$1 with_module=$2
  shift 2
  local dir=$out/$name
  mkdir -p "$dir"
  cp "$fixtures/cyclic_blocks.dxf" "$dir/cyclic.dxf"
  printf '%s\n' "$@" >"$dir/script.txt"
  local load=()
  [ "$with_module" = yes ] && load=(--load "$module")
  # Settings a run stores are not the next run's; the host profile is the same.
  mkdir -p "$dir/appdata"
  cp -r "$APPDATA/cadhost" "$dir/appdata/"
  local status=0
  APPDATA=$dir/appdata timeout 120 "$host" --console "${load[@]}" --script "$dir/script.txt" "$dir/cyclic.dxf" \
    >"$dir/transcript.txt" 2>&1 || status=$?
  ((status == 0)) || { cat "$dir/transcript.txt"; fail "the $name run failed (status $status)"; }
  for cycle in '块“FRAME_A”循环引用自身（FRAME_A → FRAME_B → FRAME_A）' '块“SELF”循环引用自身（SELF → SELF）'; do
    grep -qF "$cycle" "$dir/transcript.txt" || { cat "$dir/transcript.txt"; fail "$name: the cycle is not told: $cycle"; }
  done
}

# The host alone: zooms, a window selection over both references, a regeneration, a plot of the
# window (-10,-10)-(410,287) and a save.
run host no ZOOM E ZOOM W '-10,-10 410,287' LIST 'W -10,-10 410,287' '' REGEN \
  -plot y Model Quorlin_PNG.pc3 'A3_(1680.00_x_1188.00_Pixels)' M L N W -10,-10 410,287 F C N . Y A \
  "$out/host/plot.png" N Y SAVEAS "$out/host/saved.dxf"
[ "$(grep -c '块参照  图层' "$out/host/transcript.txt")" = 2 ] ||
  { cat "$out/host/transcript.txt"; fail "the window did not select the two references"; }
[ -s "$out/host/plot.png" ] || { cat "$out/host/transcript.txt"; fail "the plot made no picture"; }

# Command 2 with frames found by their border (dialog 825, check 938): both references are sheets,
# plotted to PDF.
run batch yes ZK_RudavUriz_14 '::dialog 825 check 938 1' '::dialog 825 click 1' \
  ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::dialog 712 click 1'
count=$(find "$out/batch/PDF" -name '*.pdf' 2>/dev/null | wc -l)
[ "$count" = 2 ] || { cat "$out/batch/transcript.txt"; fail "command 2 plotted $count sheets, not 2"; }
for pdf in "$out"/batch/PDF/*.pdf; do
  qpdf --check "$pdf" >/dev/null || fail "qpdf --check finds $(basename "$pdf") damaged"
done

# Command 17 around each reference: the frames are their blocks' outlines, each drawn once.
run frame yes ZK_RudavUriz_17 'W -10,-10 210,110' '' 'W 240,10 360,90' '' '' SAVEAS "$out/frame/saved.dxf"
got=$(/usr/bin/python3 "$e2e/outer_frames.py" "$out/frame/saved.dxf" 0 | paste -sd ';')
expected="200.000 x 100.000 @ 100.000,50.000;100.000 x 60.000 @ 300.000,50.000"
[ "$got" = "$expected" ] || { cat "$out/frame/transcript.txt"; fail "frames \"$got\" instead of \"$expected\""; }

# Nothing the file held is lost: every block keeps its references.
/usr/bin/python3 - "$out/host/saved.dxf" <<'PY' || fail "the saved drawing lost references"
import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
def held(layout):
    return sorted(e.dxf.name for e in layout if e.dxftype() == "INSERT")
wanted = {"FRAME_A": ["FRAME_B"], "FRAME_B": ["FRAME_A"], "SELF": ["SELF", "SELF"]}
for name, references in wanted.items():
    if held(doc.blocks.get(name)) != references:
        sys.exit(f"{name} holds {held(doc.blocks.get(name))}, not {references}")
if held(doc.modelspace()) != ["FRAME_A", "SELF"]:
    sys.exit(f"model space holds {held(doc.modelspace())}")
PY
echo "cycles told; zoom, window selection, regeneration, plot, command 2 and command 17 ran; references kept"
