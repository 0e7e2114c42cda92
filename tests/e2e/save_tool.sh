#!/usr/bin/env bash
# The drawing tool "quorlin-host --save IN OUT" against the console's SAVEAS on the same drawing
# (tests/fixtures/save_notes.dxf: a real in extended data that is no finite number, attribute tags
# in lower case with accented, Greek and German letters):
#   notes  --save prints what reading and saving noted, a line each, as the console tells them;
#   tags   both saves hold the same tags, upper-cased by one rule whatever the locale (the console
#          run under C.UTF-8, --save under C and under C.UTF-8): "DÉSIGNATION", "ΑΡ", "NAÏVE",
#          "STRAßE" (ß has no upper case of its own).
# Usage: save_tool.sh HOST FIXTURES
set -uo pipefail
host=$1 fixtures=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export HOME=$out/home APPDATA=$out/home/AppData/Roaming LOCALAPPDATA=$out/home/AppData/Local USERPROFILE=$out/home
mkdir -p "$HOME"
cp "$fixtures/save_notes.dxf" "$out/drawing.dxf"

printf '%s\n' SAVEAS "$out/console.dxf" >"$out/script.txt"
LC_ALL=C.UTF-8 timeout 120 "$host" --console --script "$out/script.txt" "$out/drawing.dxf" >"$out/console.txt" 2>&1 ||
  { cat "$out/console.txt"; fail "the console's SAVEAS failed"; }
LC_ALL=C timeout 120 "$host" --save "$out/drawing.dxf" "$out/tool.dxf" >"$out/tool.txt" 2>"$out/tool.err" ||
  { cat "$out/tool.txt" "$out/tool.err"; fail "--save failed"; }
LC_ALL=C.UTF-8 timeout 120 "$host" --save "$out/drawing.dxf" "$out/tool_utf8.dxf" >/dev/null 2>&1 ||
  fail "--save under C.UTF-8 failed"

read_note='LINE（句柄 [0-9A-F]*）的扩展数据组码 1040 的值“1e999”不是有限的数：按原样保留'
save_note='有 1 个扩展数据实数不是有限的数，已按读入的原样写入（LINE（句柄 [0-9A-F]*）组码 1040 的值为 1e999）'
[ "$(grep -c . "$out/tool.txt")" = 2 ] && grep -qx "$read_note" "$out/tool.txt" && grep -qx "$save_note" "$out/tool.txt" ||
  { cat "$out/tool.txt"; fail "--save does not print the read and save notes, a line each"; }
while IFS= read -r line; do
  grep -qxF -- "$line" "$out/console.txt" || { cat "$out/console.txt"; fail "the console does not tell: $line"; }
done <"$out/tool.txt"

/usr/bin/python3 - "$out/console.dxf" "$out/tool.dxf" "$out/tool_utf8.dxf" <<'PY' || fail "the saves' tags differ"
import sys
import ezdxf
expected = ["DÉSIGNATION", "ΑΡ", "NAÏVE", "STRAßE"]
failed = False
for path in sys.argv[1:]:
    doc = ezdxf.readfile(path)
    tags = [d.dxf.tag for d in doc.blocks.get("TB").query("ATTDEF")]
    tags += [a.dxf.tag for r in doc.modelspace().query("INSERT") for a in r.attribs]
    if tags != expected:
        print(f"{path}: tags {tags}, not {expected}")
        failed = True
sys.exit(1 if failed else 0)
PY
echo "save tool: --save prints the console's read and save notes; tags upper-cased alike in every locale"
