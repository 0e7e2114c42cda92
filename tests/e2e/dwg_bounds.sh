#!/usr/bin/env bash
# The one-DWG-per-sheet export (command 2, dialog 712, output DWG) of block_tree.dxf
# (tests/fixtures/make_block_tree_sheet.py): an A3 frame holding three references to a tree of
# blocks 26 deep, each block holding two references to the next. The search is given the frame alone
# (picked), so the export is the first to measure the tree:
#   whole   the sheet's drawing is written, its block holding the frame, the circle and the three
#           references, with all 26 blocks, and nothing about a bound is told;
#   bound   with a work bound of 1,000 units (QUORLIN_WORK_LIMIT) the export tells its bound and
#           writes the sheet's drawing with what it looked at, a drawing ezdxf reads; the batch's
#           closing box names the sheet and the bound, as it names a PDF cut at its bound;
#   esc     the same drawing with 100,000 short lines in the frame besides (written by the same
#           script), Esc pressed in dialog 712 while the export looks at them: the sheet's export is
#           cancelled, the batch asks whether to stop, and 是 ends it with no drawing written, no
#           temporary file left, the stop told and the work failed.
# Usage: dwg_bounds.sh HOST MODULE DRIVERS FIXTURES
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"

to_dwg=(ZOOM W -10,-10 430,310 ZK_RudavUriz_2 0,150 '' '::dialog 712 choose 863 6' '::dialog 712 click 1')

# run NAME DRAWING LIMIT LINES...: the host with the plug-in on a copy of the drawing in $out/NAME
# (a home of its own), the work limit LIMIT when not empty; its exit status is echoed.
run() {
  local name=$1 drawing=$2 limit=$3
  shift 3
  local dir=$out/$name
  mkdir -p "$dir/tmp"
  plot_home "$dir" "$drivers"
  cp "$drawing" "$dir/d.dxf"
  printf '%s\n' "$@" >"$dir/script.txt"
  local status=0
  (cd "$dir" && env TMPDIR="$dir/tmp" ${limit:+QUORLIN_WORK_LIMIT=$limit} timeout 120 "$host" --console \
    --load "$module" --script "$dir/script.txt" "$dir/d.dxf" >"$dir/transcript.txt" 2>&1) || status=$?
  ((status != 124)) || { cat "$dir/transcript.txt"; fail "$name: the host did not end in 120 s"; }
  echo "$status"
}

told() { grep -qF "$2" "$out/$1/transcript.txt" || { cat "$out/$1/transcript.txt"; fail "$1: \"$2\" is not told"; }; }

# sheet NAME: what the sheet's drawing holds, read by ezdxf: the entities of its one block reference's
# block by kind, and its count of blocks named T*.
sheet() {
  /usr/bin/python3 - "$out/$1/DWG/d.dxf" <<'PY'
import collections, sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
(reference,) = doc.modelspace()
kinds = collections.Counter(e.dxftype() for e in doc.blocks[reference.dxf.name])
print(" ".join(f"{k}:{n}" for k, n in sorted(kinds.items())), sum(b.name.startswith("T") for b in doc.blocks))
PY
}

status=$(run whole "$fixtures/work_bounds/block_tree.dxf" '' "${to_dwg[@]}")
[ "$status" = 0 ] || { cat "$out/whole/transcript.txt"; fail "whole: status $status"; }
[ "$(sheet whole)" = "CIRCLE:1 INSERT:3 LWPOLYLINE:1 26" ] || fail "whole: the sheet holds $(sheet whole)"
! grep -qF '工作量已达上限' "$out/whole/transcript.txt" || fail "whole: a bound was told"

status=$(run bound "$fixtures/work_bounds/block_tree.dxf" 1000 "${to_dwg[@]}" '::msgbox OK')
[ "$status" = 0 ] || { cat "$out/bound/transcript.txt"; fail "bound: status $status"; }
told bound '输出DWG文件“d.dxf”的工作量已达上限（1000 个单位），其余图元未写出。'
told bound '[Zenkor打印] 以下图纸已打印，但有部分内容未能画出：'
told bound '原因：输出DWG文件的工作量已达上限（1000 个单位），其余图元未写出'
sheet bound >/dev/null || fail "bound: the sheet's drawing cannot be read"

/usr/bin/python3 "$fixtures/make_block_tree_sheet.py" "$out/lines" 100000 || fail "the drawing of lines was not made"
status=$(run esc "$out/lines/block_tree.dxf" '' "${to_dwg[@]}" '::dialog 712 key Esc' '::msgbox YES')
[ "$status" = 1 ] || { cat "$out/esc/transcript.txt"; fail "esc: status $status"; }
told esc '*取消*'
told esc '是否中断 ？'
told esc '打印已中断：共 1 张图纸，已写出 0 张。'
written=$(find "$out/esc" -path "$out/esc/home" -prune -o -type f ! -name d.dxf ! -name '*.txt' ! -path '*/plotters/*' \
  ! -path '*/styles/*' -print)
[ -z "$written" ] || fail "esc: files were left: $written"
echo "ok"
