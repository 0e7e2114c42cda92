#!/usr/bin/env bash
# The signature library manager ("ZK_RudavUriz_6", dialog 823) as a user runs it, in the console
# host with the clock at 2026-01-01, on sign_outlines.dxf (tests/fixtures/make_sign_fixtures.py).
# Runs:
#   edit      six captures by window: four lines (甲, code 123456), five lines with the bottom in two
#             pieces (乙, first a blank name refused), a circle (丙), another four-line rectangle (删),
#             an open polyline (refused on the command line, nothing added), two concentric circles
#             (丁) and the 300 x 100 outline (戊); in 816 a wrong old code, 1000000 and -1 are
#             refused and 999999 accepted, and 乙 (code 0) gets a code without the old one; 丙
#             renamed, 丁 previewed and switched off, 删 deleted (the rows below renumbered, the red
#             state moving up),
#             persons.zklib1 imported keeping the entries; solid fill chosen; OK writes Sign.zklib1,
#             equal to tests/e2e/expected/sign_library.zklib1, whose signatures hold the captured
#             loops (one loop of 5 points 160 x 40; 150 x 50; 157 segments; an outer loop and a
#             hole; 300 x 100);
#   cancel    on that library a row deleted, renamed and switched, then Cancel: the file is
#             byte-identical;
#   readonly  the library file chosen through the path label in a folder the user cannot write
#             (as the unprivileged user when run as root): OK tells the failed write and the manager
#             stays open with its rows, and Cancel closes it.
# Pictures of 823, 811, 815 and 816 go to the folder QUORLIN_PICTURES_DIR names (docs/pictures).
# Usage: sign_library.sh HOST MODULE LIBRARY_TOOL FIXTURES
set -euo pipefail
host=$1 module=$2 tool=$3 fixtures=$4
here=$(dirname "${BASH_SOURCE[0]}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
chmod 0755 "$out"
source "$here/sign_home.sh"
drawing=$fixtures/sign_outlines.dxf
# 999999 is typed too, but it is also the top of the range the messages name.
codes="123456 246802 777777 1000000"

# The lines of the edit run.
steps=(ZK_RudavUriz_6)
# Captures the outline in the window and names it.
capture() {
  steps+=('::dialog 823 click 897' "W $1" '' "::dialog 811 set 914 $2" '::dialog 811 click 1')
}
steps+=('::dialog 823 click 897' 'W 5,5 35,20' '' "::dialog 811 png $pictures/dlg_sign_811.png"
  '::dialog 811 set 914 甲' '::dialog 811 set 915 123456' '::dialog 811 click 1'
  '::dialog 823 click 897' 'W 45,5 70,20' '' '::dialog 811 set 914   ' '::dialog 811 click 1' '::msgbox OK'
  '::dialog 811 set 914 乙' '::dialog 811 click 1')
capture "85,5 115,35" 丙
capture "5,5 35,20" 删
steps+=('::dialog 823 click 897' 'W 185,5 225,25' '')
capture "135,5 165,35" 丁
capture "5,55 315,165" 戊
steps+=('::dialog 823 click 1164 0 4' "::dialog 816 png $pictures/dlg_psd_816.png"
  '::dialog 816 set 916 246802' '::dialog 816 set 918 5' '::dialog 816 click 1' '::msgbox OK'
  '::dialog 816 set 916 123456' '::dialog 816 set 918 1000000' '::dialog 816 click 1' '::msgbox OK'
  '::dialog 816 set 918 -1' '::dialog 816 click 1' '::msgbox OK'
  '::dialog 816 set 918 999999' '::dialog 816 click 1'
  '::dialog 823 click 1164 1 4' '::dialog 816 set 918 777777' '::dialog 816 click 1'
  '::dialog 823 click 1164 2 2' '::dialog 809 set 202 丙 二' '::dialog 809 click 1'
  '::dialog 823 click 1164 4 1' "::dialog 815 png $pictures/dlg_sign_view_815.png" '::dialog 815 click 1'
  '::dialog 823 click 1164 4 5' "::dialog 823 cells 1164 $out/edit/switched.cells"
  '::dialog 823 click 1164 3 3'
  '::dialog 823 mouse 1164 move 5,250' "::dialog 823 cells 1164 $out/edit/deleted.cells"
  "::dialog 823 png $out/edit/deleted.png"
  '::dialog 823 click 895' "::file $out/libraries/persons.zklib1" '::msgbox YES'
  '::dialog 823 check 874 1' "::dialog 823 png $pictures/dlg_sign_lib_823.png"
  "::dialog 823 cells 1164 $out/edit/imported.cells" '::dialog 823 click 1')
sign_run edit "$drawing" - - "${steps[@]}"
transcript=$out/edit/transcript.txt
library=$(zenkor edit)/Sign.zklib1
grep -q '\[Zenkor\] 姓名不能为空 !' "$transcript" || { cat "$transcript"; fail "a blank name was not refused"; }
grep -q '签名图形中原来的5条直线被合并为4条直线' "$transcript" || { cat "$transcript"; fail "no merge was told"; }
grep -q '签名边线不封闭或签名边线不在X-Y平面内!' "$transcript" || { cat "$transcript"; fail "the open outline was not told"; }
grep -q '\[Zenkor\] 原始授权码有误 !' "$transcript" || { cat "$transcript"; fail "a wrong old code was accepted"; }
[ "$(grep -c '\[Zenkor\] 授权码超出范围 !' "$transcript")" = 2 ] || { cat "$transcript"; fail "1000000 and -1 were not both refused"; }
grep -q '\[Zenkor\] 原签名库信息是否保留 ？' "$transcript" || { cat "$transcript"; fail "the import did not ask"; }
cmp "$library" "$here/expected/sign_library.zklib1" ||
  fail "Sign.zklib1 differs from tests/e2e/expected/sign_library.zklib1"

cp "$library" "$out/golden.zklib1"
sign_run cancel "$drawing" "$out/golden.zklib1" Sign.zklib1 ZK_RudavUriz_6 \
  '::dialog 823 click 1164 0 3' '::dialog 823 click 1164 0 2' '::dialog 809 set 202 改名' '::dialog 809 click 1' \
  '::dialog 823 click 1164 1 5' '::dialog 823 click 2'
cmp "$(zenkor cancel)/Sign.zklib1" "$out/golden.zklib1" || fail "Cancel changed Sign.zklib1"

# A library in a folder the user cannot write, chosen through the path label (its middle at
# 200, 291 in the dialog).
mkdir -p "$out/readonly/ro"
cp "$out/golden.zklib1" "$out/readonly/ro/Sign.zklib1"
chmod 0555 "$out/readonly/ro"
[ "$(id -u)" = 0 ] && runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
sign_run readonly "$drawing" - - ZK_RudavUriz_6 '::dialog 823 mouse 0 down 200,291' \
  "::file $out/readonly/ro/Sign.zklib1" '::dialog 823 click 1164 0 3' '::dialog 823 click 1' '::msgbox OK' \
  "::dialog 823 cells 1164 $out/readonly/open.cells" '::dialog 823 click 2'
runner=()
grep -q '写入操作有误' "$out/readonly/transcript.txt" ||
  { cat "$out/readonly/transcript.txt"; fail "the failed write was not told"; }
cmp "$out/readonly/ro/Sign.zklib1" "$out/golden.zklib1" || fail "the read-only library changed"
! grep -qs "/ro/" "$(zenkor readonly)/BPlot_Cfg_ACAD.cfg" || fail "the settings were saved after a failed write"

no_codes_shown "$codes" "$out"/*/transcript.txt "$out"/*/*.cells

/usr/bin/python3 - "$here" "$out" <<'PY' || fail "the rows or the library are not as edited"
import sys
sys.path.insert(0, sys.argv[1])
from sign_files import Checks, cells_with_red, read_cells, read_sign_library

out = sys.argv[2]
checks = Checks()
expect = checks.expect


switched = read_cells(f"{out}/edit/switched.cells")
expect("rows before the deletion", [switched[(r, 2)][1] for r in range(6)], ["甲", "乙", "丙 二", "删", "丁", "戊"])
expect("codes", [switched[(r, 4)][1] for r in range(6)], ["******", "******", "未设置", "未设置", "未设置", "未设置"])
deleted = cells_with_red(f"{out}/edit/deleted.cells", f"{out}/edit/deleted.png")
expect("rows after the deletion", [deleted[(r, 2)][0] for r in range(5)], ["甲", "乙", "丙 二", "丁", "戊"])
expect("numbers after the deletion", [deleted[(r, 0)][0] for r in range(5)], ["  1", "  2", "  3", "  4", "  5"])
expect("states after the deletion", [deleted[(r, 5)] for r in (2, 3, 4)],
       [("√ 可用", False), ("X  禁用", True), ("√ 可用", False)])
imported = read_cells(f"{out}/edit/imported.cells")
expect("rows after the import", [imported[(r, 2)][1] for r in range(8)],
       ["甲", "乙", "丙 二", "丁", "戊", "张三", "李四", "赵六"])
expect("the working copy kept after the failed write (丁 deleted)",
       read_cells(f"{out}/readonly/open.cells")[(0, 2)][1], "丙 二")

entries = {e["name"]: e for e in read_sign_library(f"{out}/edit/home/AppData/Roaming/Zenkor/Sign.zklib1")}
expect("names in the file", list(entries), ["丁", "丙 二", "乙", "张三", "戊", "李四", "甲", "赵六"])
four = entries["甲"]
expect("four lines", ([(k, len(p)) for k, p in four["loops"]], four["width"], four["height"]), ([(1, 5)], 160, 40))
five = entries["乙"]
expect("five lines", ([(k, len(p)) for k, p in five["loops"]], five["width"], five["height"]), ([(1, 5)], 150, 50))
expect("circle segments", [(k, len(p) - 1) for k, p in entries["丙 二"]["loops"]], [(1, 157)])
expect("concentric circles", [k for k, _ in entries["丁"]["loops"]], [1, 0])
expect("large outline", (entries["戊"]["width"], entries["戊"]["height"]), (300, 100))
expect("switched off", entries["丁"]["enabled"], 0)
expect("codes stored", [entries[n]["has_code"] for n in ("甲", "乙", "丙 二", "张三", "李四")],
       [True, True, False, True, False])
checks.finish()
PY
echo "captures, code changes, row edits, import, golden file, cancel and read-only folder as expected"
