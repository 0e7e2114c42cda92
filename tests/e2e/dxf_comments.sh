#!/usr/bin/env bash
# Drawings with comment groups (999) as other writers leave them: before the first record (dxflib
# and dxfrw write their names there), between records and inside records. Each case's drawing is a
# fixture with comments put in; it must describe (--info) as the fixture does, save (--save) to the
# same bytes, and plot (the console host given the drawing on its command line, -plot to PNG) to the
# same picture.
# Usage: dxf_comments.sh HOST FIXTURES
set -uo pipefail
host=$(realpath "$1") fixtures=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export HOME=$work/home APPDATA=$work/home/AppData/Roaming LOCALAPPDATA=$work/home/AppData/Local
examples=$(cd "$fixtures/../../examples" && pwd)
profile=$APPDATA/cadhost/r25.1/chs/profile.txt
mkdir -p "$(dirname "$profile")"
cat >"$profile" <<PROFILE
PrinterConfigDir=$examples/plotters
PrinterDescDir=$examples/plotters
PrinterStyleSheetDir=$examples/plotters/styles
ACADDRV=$examples/../host/data/drv
PROFILE
/usr/bin/python3 "$fixtures/make_other_program_drawings.py" "$work" >/dev/null || fail "the fixture script failed"
cp "$fixtures/frames.dxf" "$work/frames.dxf"

# comment PLACE IN OUT: IN with comments put in at PLACE (leading, between, inside or everywhere).
comment() {
  /usr/bin/python3 - "$@" <<'PY'
import sys
place, source, target = sys.argv[1:]
lines = open(source, "rb").read().split(b"\n")
if lines and lines[-1] == b"":
    lines.pop()
out = []
if place in ("leading", "everywhere"):
    out += [b"999", b"dxflib 3.26.4.0", b"999", "注释".encode()]
for i in range(0, len(lines) - 1, 2):
    record = lines[i].strip() == b"0"
    if record and i > 0 and place in ("between", "everywhere"):
        out += [b"999", b"between records"]
    out += [lines[i], lines[i + 1]]
    if record and not lines[i + 1].startswith(b"EOF") and place in ("inside", "everywhere"):
        out += [b"999", b"inside a record"]
open(target, "wb").write(b"\n".join(out) + b"\n")
PY
}

# The window (-10,-10)-(410,287) on the 1680 x 1188 pixel medium.
plot() {
  printf -- '-plot\ny\nModel\nQuorlin_PNG.pc3\nA3_(1680.00_x_1188.00_Pixels)\nM\nL\nN\nW\n-10,-10\n410,287\nF\nC\nN\n.\nY\nA\n%s\nN\nY\n' \
    "$2" >"$work/plot.txt"
  "$host" --console --script "$work/plot.txt" "$1" >"$work/plot.log" 2>&1 || { cat "$work/plot.log"; return 1; }
}

describe() { "$host" --info "$1" | grep -v '^drawing '; }

# Each case: name, fixture, where the comments go.
cases=(
  leading frames.dxf leading
  between frames.dxf between
  inside frames.dxf inside
  r12 other_R12.dxf everywhere
  r2018 other_R2018.dxf everywhere
)
n=0
while ((${#cases[@]})); do
  name=${cases[0]} fixture=$work/${cases[1]} place=${cases[2]}
  cases=("${cases[@]:3}")
  n=$((n + 1))
  variant=$work/$name.dxf
  comment "$place" "$fixture" "$variant" || fail "$name: the comments could not be put in"
  grep -q '^999' "$variant" || fail "$name: no comment was put in"
  # What the fixture itself gives, once per fixture.
  plain=$fixture.plain
  if [ ! -e "$plain.png" ]; then
    describe "$fixture" >"$plain.info" || fail "$name: --info fails on the fixture"
    "$host" --save "$fixture" "$plain.saved.dxf" || fail "$name: the fixture does not save"
    plot "$fixture" "$plain.png" || fail "$name: the fixture does not plot"
  fi
  describe "$variant" >"$work/$name.info" || { describe "$variant"; fail "$name: --info fails"; }
  diff -u "$plain.info" "$work/$name.info" || fail "$name: described differently"
  "$host" --save "$variant" "$work/$name.saved.dxf" || fail "$name: --save fails"
  cmp -s "$plain.saved.dxf" "$work/$name.saved.dxf" || fail "$name: saved to other bytes"
  plot "$variant" "$work/$name.png" || fail "$name: the plot failed"
  cmp -s "$plain.png" "$work/$name.png" || fail "$name: plotted another picture"
done
echo "ok: $n drawings with comments described, saved and plotted as without them"
