#!/usr/bin/env bash
# The signature drawing sign_persons.dxf named on the host's command line, as the main job names
# its drawing: the plug-in given with --load is loaded before the drawing is read, so the
# signatures are read as signatures, not as proxies. With the clock at 2026-01-01, "ZK_RudavUriz_8"
# lists the persons in dialog 817 and authorises 张三 (101) for 30 days; a window selection lists
# 张三's signature (LIST shows its person and that it passed the check); a plot to PNG fills the
# authorised signatures of 张三 and 李四 (102, no code needed) and leaves 王五 (103, not in the
# library) unfilled; the saved drawing holds 张三's period.
# Usage: sign_command_line.sh HOST MODULE LIBRARY_TOOL FIXTURES
set -euo pipefail
host=$1 module=$2 tool=$3 fixtures=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
examples=$(cd "$fixtures/../../examples" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source "$here/sign_home.sh"

dir=$out/line
home=$dir/home
mkdir -p "$home/AppData/Roaming/Zenkor" "$home/AppData/Roaming/cadhost/r25.1/chs" "$dir/runtime"
chmod 700 "$dir/runtime"
cp "$out/libraries/persons.zklib1" "$home/AppData/Roaming/Zenkor/Sign.zklib1"
cat >"$home/AppData/Roaming/cadhost/r25.1/chs/profile.txt" <<PROFILE
PrinterConfigDir=$examples/plotters
PrinterDescDir=$examples/plotters
PrinterStyleSheetDir=$examples/plotters/styles
ACADDRV=$examples/../host/data/drv
PROFILE
cp "$fixtures/sign_persons.dxf" "$dir/persons.dxf"
# The window (-10,-10)-(410,287) on the 1680 x 1188 pixel medium: 4 pixels a unit.
printf '%s\n' ZK_RudavUriz_8 "::dialog 817 cells 1164 $dir/before.cells" '::dialog 817 click 1164 0 3' \
  '::dialog 701 set 264 123456' '::dialog 701 set 265 30' '::dialog 701 click 1' '::dialog 817 click 1' \
  '::msgbox OK' ZOOM E LIST 'W -5,-5 45,25' '' \
  -plot y Model Quorlin_PNG.pc3 'A3_(1680.00_x_1188.00_Pixels)' M L N W -10,-10 410,287 F C N . Y A \
  "$dir/plot.png" N Y SAVEAS "$dir/saved.dxf" >"$dir/script.txt"
env HOME="$home" APPDATA="$home/AppData/Roaming" USERPROFILE="$home" XDG_CONFIG_HOME="$home/config" \
  XDG_RUNTIME_DIR="$dir/runtime" QT_QPA_PLATFORM=offscreen \
  "$host" --console --clock 2026-01-01T09:00:00 --load "$module" --script "$dir/script.txt" "$dir/persons.dxf" \
  >"$dir/transcript.txt" 2>&1 || { cat "$dir/transcript.txt"; fail "the run failed"; }
grep -q '人员编号 101' "$dir/transcript.txt" && grep -q '是否通过授权码认证 1' "$dir/transcript.txt" ||
  { cat "$dir/transcript.txt"; fail "the window did not select 张三's signature as a signature"; }
no_codes_shown 123456 "$dir/transcript.txt" "$dir/before.cells" "$dir/saved.dxf"
convert "$dir/plot.png" "$dir/plot.ppm" || fail "the plot is not a readable PNG"

/usr/bin/python3 - "$here" "$dir" <<'PY' || fail "the signatures are not listed, drawn or authorised as expected"
import re
import sys
sys.path.insert(0, sys.argv[1])
from sign_files import Checks, drawing_signatures, read_cells

folder = sys.argv[2]
checks = Checks()
expect = checks.expect
cells = read_cells(f"{folder}/before.cells")
expect("listed persons", sorted(cells[(row, 1)][1] for row in range(4)), sorted(["张三", "赵六", "李四", "王五"]))

data = open(f"{folder}/plot.ppm", "rb").read()
header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
width = int(header.group(1))
pixels = data[header.end():]


def inked(x0, y0, x1, y1):
    """The share of pixels that are not white inside the drawing's box (x0,y0)-(x1,y1)."""
    count = total = 0
    for y in range((287 - y1) * 4, (287 - y0) * 4):
        for x in range((x0 + 10) * 4, (x1 + 10) * 4):
            at = 3 * (y * width + x)
            total += 1
            count += min(pixels[at:at + 3]) < 200
    return count / total


# The inside of each 40 x 20 signature, clear of its outline.
expect("张三 drawn filled", inked(5, 5, 35, 15) > 0.05, True)
expect("李四 drawn filled", inked(5, 35, 35, 45) > 0.05, True)
expect("王五 not filled", inked(55, 35, 85, 45), 0.0)
signs = {(s["block"], s["layer"], s["person"]): s for s in drawing_signatures(f"{folder}/saved.dxf")}
s = signs[("*Model_Space", "ZK_Sign", 101)]
expect("张三's period", (s["start"], s["end"]), (20260101, 20260130))
checks.finish()
PY
echo "the signature drawing named on the command line: listed, authorised, selected, drawn and saved"
