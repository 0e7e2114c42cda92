#!/usr/bin/env bash
# console_files.sh HOST MODULE DRAWING: the console host exports the host's functions to modules;
# it writes the drawing only when a script says QSAVE or SAVEAS (what it writes reads back the same);
# a dialog's picture saved by the script is a PNG of the dialog's size with its texts drawn.
set -uo pipefail
host=$1 module=$2 drawing=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
fail() { echo "$1"; exit 1; }

exports=$(nm -D --defined-only "$host" | c++filt)
for symbol in "acedSSGet(" "acedGetPoint(" "acrxSysRegistry()" "CDialog::DoModal()" "AfxMessageBox(" \
  "host::TheCommandLine()" "host::gui::FindDialog(int)" "AfxSetResourceHandle(void*)" "CAcExtensionModule::Attach(void*)"; do
  grep -Fq -- "$symbol" <<<"$exports" || fail "the host does not export $symbol"
done

cp "$drawing" copy.dxf
printf '%s\n' SampleName "::dialog 700 set 1001 图框信息录入" "::dialog 700 png dialog.png" \
  "::dialog 700 click 1" SAVEAS out.dxf >script.txt
"$host" --console --load "$module" --script script.txt copy.dxf >out.txt 2>err.txt ||
  { cat out.txt err.txt; fail "the run with SAVEAS failed"; }
cmp -s "$drawing" copy.dxf || fail "the drawing opened was written without QSAVE"
[ -f out.dxf ] || fail "SAVEAS wrote no out.dxf"
describe() { "$host" --info "$1" | grep -v -e '^drawing ' -e '^version '; }
diff <(describe "$drawing") <(describe out.dxf) || fail "out.dxf does not read back as the drawing"

# The picture as PPM (P6): its size, then its pixels.
convert dialog.png ppm:- >dialog.ppm || fail "the dialog's picture is not a readable PNG"
python3 - dialog.ppm <<'PY' || fail "the dialog's picture is wrong"
import sys
data = open(sys.argv[1], "rb").read()
fields = data.split(maxsplit=4)
assert fields[0] == b"P6", fields[0]
width, height = int(fields[1]), int(fields[2])
pixels = fields[4][: width * height * 3]
# The template is 200 x 80 dialog units, 1.5 pixels each.
assert (width, height) == (300, 120), (width, height)
# The edit's text and the labels are drawn: dark pixels in the upper half.
dark = sum(1 for i in range(0, width * height // 2 * 3, 3) if sum(pixels[i : i + 3]) < 200)
assert dark > 30, dark
PY

printf '%s\n' QSAVE >script.txt
"$host" --console --script script.txt copy.dxf >out.txt 2>err.txt || { cat out.txt err.txt; fail "QSAVE failed"; }
cmp -s "$drawing" copy.dxf && fail "QSAVE did not write the drawing"
diff <(describe "$drawing") <(describe copy.dxf) || fail "the drawing written by QSAVE does not read back the same"
echo "ok"
