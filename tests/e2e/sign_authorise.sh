#!/usr/bin/env bash
# Authorising the signatures of a drawing ("ZK_RudavUriz_8") as a user does it, in the console host
# with the clock at 2026-01-01. The drawing sign_persons.dxf (tests/fixtures/make_sign_fixtures.py)
# holds signatures of 101 "张三" (in model space, on a locked layer and in a block definition),
# 102 "李四", 103 "王五" and 104 "赵六"; the library persons.zklib1 (quorlin_sign_libraries) has
# 101 with a code, 102 with code 0 and 104 with a code, and no 103. Runs:
#   thirty   dialog 817 lists 张三 and 赵六 as "---" / red "未授权", 李四 "无需授权", 王五 red
#            "签名库中不存在"; clicks elsewhere do nothing; in 701 a wrong code, code 0 and a term of
#            2001 are refused; the right code and 30 days make the row "30 天" / "已授权"; closing
#            tells of the locked layer; the saved drawing has 张三's signatures valid 20260101 to
#            20260130 (also in the block), the locked one and the others as they were, no plain code;
#   one      1 day: valid 20260101 to 20260101;
#   zero     on the drawing of "thirty" 0 days clear code and dates;
#   none     a drawing without signatures: "无签名需要授权 !".
# Pictures of 817 and 701 go to the folder QUORLIN_PICTURES_DIR names (docs/pictures), else to the
# scratch folder.
# Usage: sign_authorise.sh HOST MODULE LIBRARY_TOOL FIXTURES
set -euo pipefail
host=$1 module=$2 tool=$3 fixtures=$4
here=$(dirname "${BASH_SOURCE[0]}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source "$here/sign_home.sh"
library=$out/libraries/persons.zklib1
drawing=$fixtures/sign_persons.dxf
codes="123456 654321 246802"

# Accepting 张三 (row 0) with the right code and the term; the drawing saved as saved.dxf.
accept() {
  local name=$1 term=$2 from=$3
  sign_run "$name" "$from" "$library" Sign.zklib1 ZK_RudavUriz_8 \
    "::dialog 817 cells 1164 $out/$name/before.cells" "::dialog 817 png $out/$name/before.png" \
    '::dialog 817 click 1164 0 3' '::dialog 701 set 264 123456' "::dialog 701 set 265 $term" \
    '::dialog 701 click 1' '::dialog 817 mouse 1164 move 5,150' "::dialog 817 cells 1164 $out/$name/after.cells" \
    "::dialog 817 png $out/$name/after.png" '::dialog 817 click 1' '::msgbox OK' SAVEAS "$out/$name/saved.dxf"
}

sign_run thirty "$drawing" "$library" Sign.zklib1 ZK_RudavUriz_8 \
  "::dialog 817 png $pictures/dlg_sign_cer_817.png" "::dialog 817 cells 1164 $out/thirty/before.cells" \
  "::dialog 817 png $out/thirty/before.png" \
  '::dialog 817 click 1164 2 3' '::dialog 817 click 1164 3 3' '::dialog 817 click 1164 0 2' \
  '::dialog 817 click 1164 0 3' "::dialog 701 png $pictures/dlg_cer_701.png" \
  '::dialog 701 set 264 246802' '::dialog 701 click 1' '::msgbox OK' \
  '::dialog 701 set 264 0' '::dialog 701 click 1' '::msgbox OK' \
  '::dialog 701 set 264 123456' '::dialog 701 set 265 2001' '::dialog 701 click 1' '::msgbox OK' \
  '::dialog 701 set 265 30' '::dialog 701 click 1' '::dialog 817 mouse 1164 move 5,150' \
  "::dialog 817 cells 1164 $out/thirty/after.cells" "::dialog 817 png $out/thirty/after.png" \
  '::dialog 817 click 1' '::msgbox OK' SAVEAS "$out/thirty/saved.dxf"
transcript=$out/thirty/transcript.txt
[ "$(grep -c '\[签名授权\] 输入的授权码有误!' "$transcript")" = 2 ] ||
  { cat "$transcript"; fail "a wrong code and code 0 were not both refused"; }
grep -q "2000" "$transcript" || { cat "$transcript"; fail "a term of 2001 was not refused"; }
grep -q '\[Zenkor签名授权\] 有签名在锁定层上，可能会造成授权失败 !' "$transcript" ||
  { cat "$transcript"; fail "the locked layer was not told"; }

accept one 1 "$drawing"
accept zero 0 "$out/thirty/saved.dxf"
sign_run none "$fixtures/sign_outlines.dxf" "$library" Sign.zklib1 ZK_RudavUriz_8 '::msgbox OK'
grep -q '\[Zenkor签名授权\] 无签名需要授权 !' "$out/none/transcript.txt" ||
  { cat "$out/none/transcript.txt"; fail "a drawing without signatures was not told"; }

no_codes_shown "$codes" "$out"/*/transcript.txt "$out"/*/*.cells
for saved in "$out"/*/saved.dxf; do
  no_codes_shown "$codes" "$saved"
done

/usr/bin/python3 - "$here" "$out" <<'PY' || fail "the rows or the signatures are not as authorised"
import sys
sys.path.insert(0, sys.argv[1])
from sign_files import Checks, cells_with_red, drawing_signatures

out = sys.argv[2]
checks = Checks()
expect = checks.expect


def rows(run, stage):
    return cells_with_red(f"{out}/{run}/{stage}.cells", f"{out}/{run}/{stage}.png")


before = rows("thirty", "before")
for key, wanted in {(0, 1): ("张三", False), (0, 2): ("---", False), (0, 3): ("未授权", True),
                    (1, 1): ("赵六", False), (1, 2): ("---", False), (1, 3): ("未授权", True),
                    (2, 1): ("李四", False), (2, 2): ("无需授权", False), (2, 3): ("", False),
                    (3, 1): ("王五", False), (3, 2): ("签名库中不存在", True)}.items():
    expect(f"thirty before {key}", before[key], wanted)
after = rows("thirty", "after")
expect("thirty after term", after[(0, 2)], ("30 天", False))
expect("thirty after state", after[(0, 3)], ("已授权", False))
expect("thirty after untouched row", after[(1, 3)], ("未授权", True))
# The fewest days among 张三's signatures: the one on the locked layer has none.
expect("zero before term", rows("zero", "before")[(0, 2)], ("---", False))
expect("zero after term", rows("zero", "after")[(0, 2)], ("---", False))
expect("zero after state", rows("zero", "after")[(0, 3)], ("未授权", True))


def by_place(run):
    return {(s["block"], s["layer"], s["person"]): s for s in drawing_signatures(f"{out}/{run}/saved.dxf")}


for run, start, end in (("thirty", 20260101, 20260130), ("one", 20260101, 20260101), ("zero", 0, 0)):
    signs = by_place(run)
    for place in (("*Model_Space", "ZK_Sign", 101), ("SIGN_BLOCK", "ZK_Sign", 101)):
        s = signs[place]
        expect(f"{run} {place} period", (s["start"], s["end"]), (start, end))
        expect(f"{run} {place} code written", s["hash"].startswith("$argon2id$"), start != 0)
    locked = signs[("*Model_Space", "锁定签名", 101)]
    expect(f"{run} locked signature", (locked["hash"], locked["start"], locked["end"]), ("", -1, -1))
    untouched = signs[("*Model_Space", "ZK_Sign", 104)]
    expect(f"{run} untouched person", (untouched["hash"], untouched["start"], untouched["end"]),
           ("", 20251201, 20251231))
    for person in (102, 103):
        s = signs[("*Model_Space", "ZK_Sign", person)]
        expect(f"{run} person {person}", (s["hash"], s["start"], s["end"]), ("", -1, -1))
checks.finish()
PY
echo "rows, refusals, periods and the locked layer as authorised; no code shown or saved"
