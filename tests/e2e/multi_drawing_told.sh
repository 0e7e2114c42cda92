#!/usr/bin/env bash
# What the multi-drawing batch tells the user before it plots a drawing wrongly or not at all:
#   moved style   a drawing's plot style is remembered by its place in the style list
#                 (MutiFiels.tmp keeps the index); monochrome.ctb chosen and plotted, then acad.ctb
#                 added to the style folder: the next dialog says which drawing's table is now
#                 another ("monochrome.ctb → acad.ctb") and shows its style cell red until the table
#                 is chosen again;
#   no folder     the drawing lies in a folder the user may not write, so its "PDF" folder cannot be
#                 made: told as command 2 tells it, with the cause, before anything is plotted, and
#                 the batch ends as failed. As root the host runs as "nobody".
# Usage: multi_drawing_told.sh HOST MODULE DRIVERS FIXTURES EXAMPLES
set -euo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4 examples=$5
out=$(mktemp -d)
trap 'chmod -R u+w "$out"; rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$out" "$drivers"
mkdir -p "$out/tmp" "$out/d" "$out/locked"
export TMPDIR=$out/tmp
cp "$fixtures/multi/one_frame.dxf" "$out/d/"
cp "$fixtures/multi/one_frame.dxf" "$out/locked/"
cp "$fixtures/multi/no_frames.dxf" "$out/open.dxf"
cp "$examples/plotters/styles/monochrome.ctb" "$out/styles/"

# run NAME STATUS LINE...: the command on the open drawing, dialog 827 driven by the lines; the
# exit status must be STATUS.
run() {
  local name=$1 expected=$2
  shift 2
  printf '%s\n' ZK_RudavUriz_Multi "$@" >"$out/$name.txt"
  local status=0
  (cd "$out" && "${as_user[@]}" "$host" --console --load "$module" --script "$name.txt" open.dxf) \
    >"$out/$name.out" 2>&1 </dev/null || status=$?
  [ "$status" = "$expected" ] || { cat "$out/$name.out"; fail "$name: exit status $status, not $expected"; }
}
as_user=()

# red PICTURE: the reddish pixels of the list's first row in a picture of dialog 827.
red() {
  /usr/bin/python3 - "$1" <<'PY'
import sys
from PIL import Image

row = Image.open(sys.argv[1]).convert("RGB").crop((10, 30, 1075, 48))
print(sum(1 for r, g, b in row.getdata() if r > 180 and g < 90 and b < 90))
PY
}

# The styles are 黑白, 彩色, 蓝白 (made by the batch), then monochrome.ctb: the fourth item of the
# style popup. Plotted, the choice is remembered.
item() { echo "60,$((32 + 21 * $1))"; }
choose() { printf '%s\n' "::dialog 605 mouse 0 down $(item "$1")" "::dialog 605 mouse 0 up $(item "$1")"; }
mapfile -t fourth < <(choose 3)
mapfile -t fifth < <(choose 4)
run chosen 0 '::dialog 827 click 897' "::file $out/d/one_frame.dxf" '::dialog 827 click 899' \
  '::dialog 827 click 1164 0 4' "${fourth[@]}" '::dialog 827 click 958' '::dialog 827 click 1'
[ -s "$out/d/PDF/one_frame.pdf" ] || { cat "$out/chosen.out"; fail "chosen: nothing plotted"; }
! grep -q '打印样式文件夹已改变' "$out/chosen.out" || fail "chosen: a style was told moved"

# acad.ctb comes before monochrome.ctb: the remembered fourth place is acad.ctb now.
cp "$examples/plotters/styles/monochrome.ctb" "$out/styles/acad.ctb"
run moved 0 '::msgbox OK' '::dialog 827 click 899' "::dialog 827 png $out/moved.png" '::dialog 827 click 1164 0 4' \
  "${fifth[@]}" "::dialog 827 png $out/chosen_again.png" '::dialog 827 click 2'
grep -qF '[Zenkor多文件打印] 打印样式文件夹已改变' "$out/moved.out" || { cat "$out/moved.out"; fail "moved: not told"; }
grep -qxF 'one_frame.dxf : monochrome.ctb → acad.ctb' "$out/moved.out" || { cat "$out/moved.out"; fail "moved: the row not named"; }
(($(red "$out/moved.png") > 20)) || fail "moved: the style cell is not red"
(($(red "$out/chosen_again.png") == 0)) || fail "moved: the style cell stays red after the table was chosen again"

# A drawing in a folder the user may not write, listed alone.
rm "$APPDATA/Zenkor/MutiFiels.tmp" "$APPDATA/Zenkor/MutiStyles.tmp"
chmod 555 "$out/locked"
if ((EUID == 0)); then
  chmod -R a+rwX "$out/home" "$out/tmp" "$out/plotters" "$out/styles"
  chmod a+rX "$out" "$out/locked" "$out/open.dxf"
  chmod 777 "$out"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run no_folder 1 '::dialog 827 click 897' "::file $out/locked/one_frame.dxf" '::dialog 827 click 899' \
  '::dialog 827 click 958' '::dialog 827 click 1' '::msgbox OK'
grep -qF '[Zenkor多文件打印] 无法创建输出文件夹，打印退出 !' "$out/no_folder.out" ||
  { cat "$out/no_folder.out"; fail "no_folder: not told as command 2 tells it"; }
grep -qF "$out/locked/PDF" "$out/no_folder.out" || fail "no_folder: the folder is not named"
grep -qF '原因：没有写入权限（文件或文件夹是只读的） !' "$out/no_folder.out" || fail "no_folder: no cause"
! grep -q '文件夹不存在' "$out/no_folder.out" || fail "no_folder: told as a missing folder"
echo "multi-drawing batch: a remembered style table moved is told and marked red until chosen again; a folder it may not write is told with its cause"
