#!/usr/bin/env bash
# The attribute brush ("ZK_RudavUriz_19") as a user runs it on tools_texts.dxf: the block "TK" at
# 400,0 (TITLE "总平面图", NO "A-01", LONG of 350 characters) is picked as the source; dialog 833
# lists its rows sorted by tag (LONG, NO, TITLE); rows are unticked, sorted and edited; "选择图框
# 刷新属性" (965) picks the block "TWO" at 400,60 (two attributes tagged "title", NO "B-01", LONG
# "short") and writes the ticked values; "退 出" closes the dialog. Each case runs in a host of its
# own; the saved drawing is read back by ezdxf.
# Usage: attribute_brush.sh HOST MODULE FIXTURES
set -uo pipefail
host=$1 module=$2 fixtures=$3
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$e2e/scratch_home.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

LONG=$(printf '0123456789%.0s' {1..35})
TK='400,5' TWO='400,65' TB1='200,5' PLAIN='400,125' HIDDEN='400,185'
WRITE_TWO="::dialog 833 click 965;$TWO;"
EXIT='::dialog 833 click 1'

# Each case: name, the lines after the command (";" between them), the expectations of
# drawing_texts.py (";" between them) and a text the command line must show ("-" for none).
cases=(
  every_row_written "$TK;$WRITE_TWO;$EXIT" "ATTRIB@400,60:TITLE=总平面图|总平面图;ATTRIB@400,60:NO=A-01;ATTRIB@400,60:LONG=$LONG" -
  unticked_row_kept "$TK;::dialog 833 click 1164 1 1;$WRITE_TWO;$EXIT" \
    "ATTRIB@400,60:TITLE=总平面图|总平面图;ATTRIB@400,60:NO=B-01" -
  header_unticks_all_then_one_ticked "$TK;::dialog 833 header 1164 1;::dialog 833 click 1164 2 1;$WRITE_TWO;$EXIT" \
    "ATTRIB@400,60:TITLE=总平面图|总平面图;ATTRIB@400,60:NO=B-01;ATTRIB@400,60:LONG=short" -
  tags_sorted_descending "$TK;::dialog 833 header 1164 2;::dialog 833 click 1164 0 1;$WRITE_TWO;$EXIT" \
    "ATTRIB@400,60:TITLE=旧1|旧2;ATTRIB@400,60:NO=A-01" -
  values_sorted_ascending "$TK;::dialog 833 header 1164 3;::dialog 833 click 1164 0 1;$WRITE_TWO;$EXIT" \
    "ATTRIB@400,60:LONG=short;ATTRIB@400,60:TITLE=总平面图|总平面图" -
  values_sorted_descending "$TK;::dialog 833 header 1164 3;::dialog 833 header 1164 3;::dialog 833 click 1164 0 1;$WRITE_TWO;$EXIT" \
    "ATTRIB@400,60:TITLE=旧1|旧2;ATTRIB@400,60:LONG=$LONG" -
  edited_value "$TK;::dialog 833 click 1164 2 3;::dialog 809 set 202 新图名;::dialog 809 click 1;$WRITE_TWO;$EXIT" \
    "ATTRIB@400,60:TITLE=新图名|新图名;ATTRIB@400,0:TITLE=总平面图" -
  written_twice "$TK;$WRITE_TWO;::dialog 833 click 965;$TB1;;$EXIT" "ATTRIB@400,60:NO=A-01;ATTRIB@200,0:NO=A-01;ATTRIB@200,0:TITLE=总平面图" -
  closed_without_writing "$TK;::dialog 833 click 1" "ATTRIB@400,60:NO=B-01" -
  no_attributes "$PLAIN" "ATTRIB@400,60:NO=B-01" "未选择到带属性图块！！！"
  only_invisible_attributes "$HIDDEN" "ATTRIB@400,180:SECRET=x" "未选择到带属性图块！！！"
)

source "$e2e/drawing_tool_cases.sh"
run_cases ZK_RudavUriz_19 tools_texts.dxf

# With every row unticked the write button is disabled: the script's click on it cannot be applied.
printf '%s\n' ZK_RudavUriz_19 "$TK" '::dialog 833 header 1164 1' '::dialog 833 click 965' >"$work/disabled.txt"
cp "$fixtures/tools_texts.dxf" "$work/disabled.dxf"
"$host" --console --load "$module" --script "$work/disabled.txt" "$work/disabled.dxf" >"$work/disabled.log" 2>&1
status=$?
((status == 1)) || fail "unticked: exit code $status"
grep -Fq "control 965 of dialog 833 is disabled" "$work/disabled.log" || { cat "$work/disabled.log"; fail "965 was not disabled"; }
echo "ok: $((cases_run + 1)) cases"
