#!/usr/bin/env bash
# The stamp library manager ("ZK_RudavUriz_13", dialog 824) as a user runs it, in the console host
# with the clock at 2026-01-01, on the library stamps.zklib2 (quorlin_sign_libraries): A章
# (registration, code, valid to 2025-02-12, 62 x 28), B章 (issue, no code, disabled), C章, D章 and
# E章 (a kind outside the list). The cells show " 2025.2.12 (过期) " in red, " 62 x 28 ", "******",
# "未设置" and "X  禁用" in red; then
#   A章's width: 9.99 and 200.01 refused, 31 makes it 31 x 14;
#   B章's validity set to 2026-06-01 in 820, and B章 switched on;
#   C章 gets a code without the old one, and renaming it to "A章" is refused;
#   D章 renamed "D 章"; E章's kind chosen in the popup; A章 previewed;
#   a stamp added from seal_blue.png (100 x 100 pixels) as "F章", 50 mm wide;
#   C章 deleted; random tilt and stamps behind checked;
# and OK writes Stamp.zklib2, equal to tests/e2e/expected/stamp_library.zklib2.
# Pictures of 824, 818, 820 and 821 go to the folder QUORLIN_PICTURES_DIR names (docs/pictures).
# Usage: stamp_library.sh HOST MODULE LIBRARY_TOOL FIXTURES
set -euo pipefail
host=$1 module=$2 tool=$3 fixtures=$4
here=$(dirname "${BASH_SOURCE[0]}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source "$here/sign_home.sh"

# The kind popup's cell "竣工章": the fourth choice under the caption row, 21 pixels a row.
sign_run edit - "$out/libraries/stamps.zklib2" Stamp.zklib2 ZK_RudavUriz_13 \
  "::dialog 824 cells 1164 $out/edit/before.cells" "::dialog 824 png $out/edit/before.png" \
  '::dialog 824 click 1164 0 6' "::dialog 821 png $pictures/dlg_stamp_size_821.png" \
  '::dialog 821 set 916 9.99' '::dialog 821 click 1' '::msgbox OK' \
  '::dialog 821 set 916 200.01' '::dialog 821 click 1' '::msgbox OK' \
  '::dialog 821 set 916 31' '::dialog 821 click 1' \
  '::dialog 824 click 1164 1 5' "::dialog 820 png $pictures/dlg_date_820.png" \
  '::dialog 820 set 1004 2026/6/1' '::dialog 820 click 1' '::dialog 824 click 1164 1 8' \
  '::dialog 824 click 1164 2 4' '::dialog 816 set 918 222222' '::dialog 816 click 1' \
  '::dialog 824 click 1164 2 2' '::dialog 809 set 202 A章' '::dialog 809 click 1' '::msgbox OK' \
  '::dialog 824 click 1164 3 2' '::dialog 809 set 202 D 章' '::dialog 809 click 1' \
  '::dialog 824 click 1164 4 7' "::dialog 605 png $out/edit/kinds.png" \
  '::dialog 605 mouse 0 move 40,95' '::dialog 605 mouse 0 down 40,95' '::dialog 605 mouse 0 up 40,95' \
  '::dialog 824 click 1164 0 1' "::dialog 818 png $pictures/dlg_stamp_view_818.png" '::dialog 818 click 1' \
  '::dialog 824 click 897' "::file $fixtures/seal_blue.png" '::dialog 819 set 914 F章' \
  '::dialog 819 set 916 50' '::dialog 819 click 1' \
  '::dialog 824 click 1164 2 3' '::dialog 824 check 929 1' '::dialog 824 check 930 1' \
  '::dialog 824 mouse 1164 move 5,250' "::dialog 824 png $pictures/dlg_stamp_lib_824.png" \
  "::dialog 824 cells 1164 $out/edit/after.cells" "::dialog 824 png $out/edit/after.png" '::dialog 824 click 1'
transcript=$out/edit/transcript.txt
[ "$(grep -c '\[Zenkor\] 印章尺寸有误，应在 10 - 200 mm之间 !' "$transcript")" = 2 ] ||
  { cat "$transcript"; fail "9.99 and 200.01 were not both refused"; }
grep -q '\[Zenkor\] 印章库中已有同名印章 !' "$transcript" || { cat "$transcript"; fail "a duplicate name was not refused"; }
cmp "$(zenkor edit)/Stamp.zklib2" "$here/expected/stamp_library.zklib2" ||
  fail "Stamp.zklib2 differs from tests/e2e/expected/stamp_library.zklib2"
no_codes_shown "111111 222222" "$transcript" "$out"/edit/*.cells

/usr/bin/python3 - "$here" "$out" <<'PY' || fail "the cells or the library are not as edited"
import sys
sys.path.insert(0, sys.argv[1])
from sign_files import Checks, cells_with_red, read_stamp_library

out = sys.argv[2]
checks = Checks()
expect = checks.expect


def cells(stage):
    return cells_with_red(f"{out}/edit/{stage}.cells", f"{out}/edit/{stage}.png")


before = cells("before")
for key, wanted in {(0, 2): ("A章", False), (0, 4): ("******", False), (0, 5): (" 2025.2.12 (过期) ", True),
                    (0, 6): (" 62 x 28 ", False), (0, 7): (" 注册章 ", False), (0, 8): ("√ 可用", False),
                    (1, 4): ("未设置", False), (1, 5): (" 2027.3.1 ", False), (1, 8): ("X  禁用", True),
                    (4, 7): ("", False)}.items():
    expect(f"before {key}", before[key], wanted)
after = cells("after")
expect("names after", [after[(r, 2)][0] for r in range(5)], ["A章", "B章", "D 章", "E章", "F章"])
expect("numbers after", [after[(r, 0)][0] for r in range(5)], [" 1", " 2", " 3", " 4", " 5"])
expect("A章's size", after[(0, 6)], (" 31 x 14 ", False))
expect("B章's validity and state", (after[(1, 5)], after[(1, 8)]), ((" 2026.6.1 ", False), ("√ 可用", False)))
expect("E章's kind", after[(3, 7)], (" 竣工章 ", False))
expect("F章", (after[(4, 4)], after[(4, 6)]), (("未设置", False), (" 50 x 50 ", False)))

stamps = {s["name"]: s for s in read_stamp_library(f"{out}/edit/home/AppData/Roaming/Zenkor/Stamp.zklib2")}
expect("stamps in the file", list(stamps), ["A章", "B章", "D 章", "E章", "F章"])
expect("A章", (stamps["A章"]["width"], stamps["A章"]["height"], stamps["A章"]["has_code"]), (31, 14, True))
expect("B章", (stamps["B章"]["validity"], stamps["B章"]["enabled"]), (20260601, 1))
expect("E章", stamps["E章"]["kind"], 3)
expect("F章", (stamps["F章"]["width"], stamps["F章"]["height"], stamps["F章"]["picture"]),
       (50, 50, len(open(f"{sys.argv[1]}/../fixtures/seal_blue.png", "rb").read())))
checks.finish()
PY
echo "cells, checks, edits, the added stamp and the golden library as expected"
