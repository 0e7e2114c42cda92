#!/usr/bin/env bash
# The text brush ("ZK_RudavUriz_15") as a user runs it on tools_texts.dxf: a source picked (a text,
# a multiline text by a window, an attribute definition, or the attribute under the cursor of a
# block reference), then targets, each replaced, or appended to while Tab is held (::hold Tab).
# Each case runs in a host of its own; the saved drawing is read back by ezdxf.
# Usage: text_brush.sh HOST MODULE FIXTURES
set -uo pipefail
host=$1 module=$2 fixtures=$3
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$e2e/scratch_home.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Where the fixture's objects are picked: texts on their base line, multiline texts and the empty
# text by a window around them, block references on their outline; texts also on their letters
# (the middle of "ABCDE" and of "A", the middle of the "E" of "ABCDE").
ABCDE='1,0' ABCD='1,20' L1L2='W -1,30 40,52' BLANKS='1,60' SRC_TAG='1,80' X='1,100'
A='101,0' A_BLANK='101,20' EMPTY='W 95,35 110,45' MTEXT_A='W 95,72 120,81' MTEXT_AP='W 95,84 120,101'
TARGET='101,120' TB1='200,5' TB2='200,65'
ABCDE_MIDDLE='10.8,2.5' ABCDE_LAST='19.7,2.5' A_MIDDLE='102,2.5'
HOLD='::hold Tab' RELEASE='::release Tab'

# Each case: name, the script's lines after the command (";" between them), the expectations of
# drawing_texts.py (";" between them) and a text the command line must show ("-" for none).
cases=(
  replace_from_text "$ABCDE;$A;" "TEXT@100,0=ABCDE" -
  picked_on_their_letters "$ABCDE_MIDDLE;$A_MIDDLE;" "TEXT@100,0=ABCDE" -
  source_picked_on_its_last_letter "$ABCDE_LAST;$A;" "TEXT@100,0=ABCDE" -
  replace_text_from_mtext "$L1L2;$A;" "TEXT@100,0=L1 L2" -
  replace_mtext_from_mtext "$L1L2;$MTEXT_A;" "MTEXT@100,80=L1\\PL2" -
  append_to_texts "$X;$HOLD;$A;$A_BLANK;$EMPTY;$RELEASE;" "TEXT@100,0=A X;TEXT@100,20=A X;TEXT@100,40=X" -
  append_to_mtexts "$X;$HOLD;$MTEXT_A;$MTEXT_AP;$RELEASE;" "MTEXT@100,80=A\\PX;MTEXT@100,100=A\\PX" -
  tab_released_replaces "$X;$HOLD;$RELEASE;$A;" "TEXT@100,0=X" -
  attdef_tag_as_source "$SRC_TAG;$A;" "TEXT@100,0=SRC_TAG;ATTDEF@0,80=SRC_TAG" -
  attdef_tag_as_target "$ABCDE;$TARGET;" "ATTDEF@100,120=ABCDE" -
  attribute_under_cursor "$TB1;::move 212,11;$TB2;::move 252,71;" \
    "ATTRIB@200,60:TITLE=N-1;ATTRIB@200,60:NO=N-2;ATTRIB@200,0:NO=N-1" -
  appended_to_an_attribute "$ABCD;$HOLD;$TB1;::move 212,11;$RELEASE;" "ATTRIB@200,0:NO=N-1 ABCD" -
  cursor_outside_the_attributes "$ABCD;$TB1;::move 290,35;" "ATTRIB@200,0:NO=N-1;ATTRIB@200,0:TITLE=T-1" -
  invisible_and_switched_off_not_written "$ABCD;$TB1;::move 212,26;$TB1;::move 252,26;" \
    "ATTRIB@200,0:HIDE=hidden;ATTRIB@200,0:DIM=dim" -
  blank_source "$BLANKS" "TEXT@100,0=A" "未选择到源字符！！！"
  invisible_attribute_no_source "$TB1;::move 212,26" "TEXT@100,0=A" "未选择到源字符！！！"
)

source "$e2e/drawing_tool_cases.sh"
run_cases ZK_RudavUriz_15 tools_texts.dxf "选择目标字符"
echo "ok: $cases_run cases"
