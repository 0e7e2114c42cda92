#!/usr/bin/env bash
# Inserting a signature ("ZK_RudavUriz_7") as a user does it, in the console host with the plug-in,
# the libraries written by quorlin_sign_libraries. Runs:
#   popup30, popup174, popup200  the popup of 30, 174 and 200 enabled signatures has 2, 7 and 8
#             columns (column settings 1, 6 and 7) and is 240, 840 and 960 pixels wide; Escape
#             cancels it;
#   empty     an empty library: "签名库为空 !" and no popup;
#   disabled  every signature disabled: "无可用签名，所有签名均被禁用 !";
#   drag      a 100 x 50 signature dragged from (0,0) to (40,40) lies 40 x 20 around (20,20); the
#             next one, turned with Tab while dragging from (0,50) to (40,90), lies 20 x 40 around
#             (20,70); both on the layer "ZK_Sign", made with colour 118.
# Usage: sign_insert.sh HOST MODULE LIBRARY_TOOL FIXTURES
set -euo pipefail
host=$1 module=$2 tool=$3 fixtures=$4
here=$(dirname "${BASH_SOURCE[0]}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source "$here/sign_home.sh"

for count in 30 174 200; do
  sign_run "popup$count" - "$out/libraries/signs_$count.zklib1" Sign.zklib1 ZK_RudavUriz_7 \
    "::dialog 605 png $out/popup$count.png" '::dialog 605 key Esc'
done
sign_run empty - - - ZK_RudavUriz_7 '::msgbox OK'
grep -q '\[签名管理\] 签名库为空 !' "$out/empty/transcript.txt" || { cat "$out/empty/transcript.txt"; fail "an empty library was not told"; }
sign_run disabled - "$out/libraries/signs_disabled.zklib1" Sign.zklib1 ZK_RudavUriz_7 '::msgbox OK'
grep -q '\[签名管理\] 无可用签名，所有签名均被禁用 !' "$out/disabled/transcript.txt" ||
  { cat "$out/disabled/transcript.txt"; fail "a library of disabled signatures was not told"; }
sign_run drag - "$out/libraries/signature_100x50.zklib1" Sign.zklib1 \
  ZK_RudavUriz_7 '::dialog 605 key Enter' 0,0 '::move 20,20' 40,40 \
  ZK_RudavUriz_7 '::dialog 605 key Enter' 0,50 '::move 10,60' '::key Tab' '::move 20,70' 40,90 \
  SAVEAS "$out/drag/saved.dxf"
grep -q '选择第二点 \[按Tab键-->改变签名方向\] :' "$out/drag/transcript.txt" ||
  { cat "$out/drag/transcript.txt"; fail "the second corner was not asked"; }

/usr/bin/python3 - "$here" "$out" <<'PY' || fail "the popups or the placed signatures are not as expected"
import sys
sys.path.insert(0, sys.argv[1])
import ezdxf
from sign_files import Checks, drawing_signatures, read_png

out = sys.argv[2]
checks = Checks()
# Column setting k, (k + 1) x 120 pixels wide, rows filled column by column.
for count, columns, width in ((30, 2, 240), (174, 7, 840), (200, 8, 960)):
    got_width, got_height, _ = read_png(f"{out}/popup{count}.png")
    rows = max(1, (count + columns - 1) // columns)
    # The popup gives every column whole pixels and a 1-pixel gap: a few pixels more or less.
    if abs(got_width - width) > columns:
        checks.problems.append(f"the popup of {count} signatures is {got_width} pixels wide, not {width}")
    if abs(got_height - 3 - 21 * (rows + 1)) > 2:
        checks.problems.append(f"the popup of {count} signatures is {got_height} pixels high, not {rows} rows")
signs = drawing_signatures(f"{out}/drag/saved.dxf")
boxes = []
for s in signs:
    xs = [x for x, _ in s["vertices"]]
    ys = [y for _, y in s["vertices"]]
    boxes.append((round(max(xs) - min(xs), 6), round(max(ys) - min(ys), 6), round((max(xs) + min(xs)) / 2, 6),
                  round((max(ys) + min(ys)) / 2, 6), s["layer"]))
if sorted(boxes) != [(20, 40, 20, 70, "ZK_Sign"), (40, 20, 20, 20, "ZK_Sign")]:
    checks.problems.append(f"the signatures lie at {sorted(boxes)}")
colour = ezdxf.readfile(f"{out}/drag/saved.dxf").layers.get("ZK_Sign").color
if colour != 118:
    checks.problems.append(f"the layer ZK_Sign has colour {colour}")
checks.finish()
PY
echo "popups, messages and dragged signatures as expected"
