#!/usr/bin/env bash
# Texts drawn backwards, upside down or both (tests/fixtures/mirrored_texts.dxf, each beside an
# upright twin) as a user meets them in the console host:
#   plot     the drawing plotted to PNG shows every mirrored text as its twin's ink mirrored about
#            the point the text is aligned at (mirrored_texts.py ink): left, centre, right,
#            aligned, middle, fit and the vertical alignments, turned and slanted texts, an
#            attribute definition, attributes of block references, a text in a mirrored block;
#   picks    LIST on the middle of a mirrored text's ink lists it; LIST where the text would stand
#            upright finds nothing (the cases whose two places lie apart);
#   save     a save keeps the generation flags: ezdxf reads every text and attribute back with
#            its flags (mirrored_texts.py flags), and the save plots to the same pixels.
# Usage: mirrored_texts.sh HOST FIXTURES E2E
set -uo pipefail
host=$(realpath "$1") fixtures=$(cd "$2" && pwd) e2e=$(cd "$3" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/scratch_folder.sh"
python() { /usr/bin/python3 "$@"; }
export HOME=$work/home APPDATA=$work/home/AppData/Roaming LOCALAPPDATA=$work/home/AppData/Local
export USERPROFILE=$work/home
examples=$(cd "$fixtures/../../examples" && pwd)
profile=$APPDATA/cadhost/r25.1/chs/profile.txt
mkdir -p "$(dirname "$profile")"
cat >"$profile" <<PROFILE
PrinterConfigDir=$examples/plotters
PrinterDescDir=$examples/plotters
PrinterStyleSheetDir=$examples/plotters/styles
ACADDRV=$examples/../host/data/drv
PROFILE
cp "$fixtures/mirrored_texts.dxf" "$work/texts.dxf"

# The window (-10,-10)-(410,287) fitted to the 1680 x 1188 pixel medium: 4 pixels a unit.
plot() {
  printf -- '-plot\ny\nModel\nQuorlin_PNG.pc3\nA3_(1680.00_x_1188.00_Pixels)\nM\nL\nN\nW\n-10,-10\n410,287\nF\nC\nN\n.\nY\nA\n%s\nN\nY\n' \
    "$2" >"$work/plot.txt"
  "$host" --console --script "$work/plot.txt" "$1" >"$work/host.log" 2>&1 || fail "the plot of $1 failed"
  [ -s "$2" ] || fail "the plot of $1 wrote no $2"
}

plot "$work/texts.dxf" "$work/plot.png"
python "$e2e/mirrored_texts.py" ink "$work/plot.png" "$work/texts.dxf" "$work/points.txt" ||
  fail "the plot does not show the texts mirrored"
[ -s "$work/points.txt" ] || fail "no case to pick"

# LIST on each point: the drawn one lists the case's layer, the upright one nothing.
cases=()
while read -r layer where x y; do cases+=("$layer" "$where" "$x,$y"); done <"$work/points.txt"
{
  printf '%s\n' ZOOM ''
  for ((i = 0; i < ${#cases[@]}; i += 3)); do printf '%s\n' LIST "${cases[i + 2]}" ''; done
} >"$work/picks.txt"
"$host" --console --script "$work/picks.txt" "$work/texts.dxf" >"$work/host.log" 2>&1 || fail "the picks failed"
python - "$work/host.log" "${cases[@]}" <<'PY' || fail "the picks found other things"
import sys
log = open(sys.argv[1], encoding="utf-8").read()
cases = sys.argv[2:]
# Each pick answers "找到 N 个"; what LIST prints follows it.
parts = log.split("找到 ")[1:]
bad = []
for i in range(0, len(cases), 3):
    layer, where = cases[i], cases[i + 1]
    part = parts[i // 3] if i // 3 < len(parts) else ""
    if where == "drawn" and not (part.startswith("1 个") and f'图层: "{layer}"' in part):
        bad.append(f"{layer} where drawn: {part[:120]!r}")
    if where == "upright" and not part.startswith("0 个"):
        bad.append(f"{layer} where it would stand upright: {part[:120]!r}")
for line in bad:
    print(line)
sys.exit(1 if bad else 0)
PY

"$host" --save "$work/texts.dxf" "$work/saved.dxf" >"$work/host.log" 2>&1 || fail "the save failed"
python "$e2e/mirrored_texts.py" flags "$work/texts.dxf" "$work/saved.dxf" || fail "the save lost generation flags"
plot "$work/saved.dxf" "$work/saved.png"
cmp -s <(convert "$work/plot.png" rgb:-) <(convert "$work/saved.png" rgb:-) ||
  fail "the save plots otherwise than the drawing"
picked=$(awk '$2 == "drawn" { printf "%s ", $1 }' "$work/points.txt")
echo "mirrored texts: plotted mirrored about their alignment points; ${picked}picked where drawn and not" \
  "where upright; kept by a save"
