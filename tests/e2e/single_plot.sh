#!/usr/bin/env bash
# single_plot.sh HOST PLUGIN DRIVERS FIXTURES
# The single plot ("ZK_RudavUriz_1") in console mode on single.dxf:
# - an A3 frame picked by its corners in either order plots the same page, A3 landscape, to a
#   "BP..." PDF in the temporary folder, which is opened;
# - with the scale proposal declined, a window that needs a paper over 5080 mm is refused (the
#   command fails) and one under 50 mm is asked about; No writes nothing;
# - the host's plot stamp follows the plot settings' option before every plot;
# - Tab switches to picking objects, whose extents are plotted;
# - S at the first-point prompt opens the settings (dialog 715) and the prompt goes on: DWG output
#   with "自主选择文件存储" proposes "<drawing>_单页.dxf" and writes a drawing file; a typed name
#   too long to be written is told with its cause;
# - a plot whose file does not come is tried once more, then told, and nothing is opened.
set -uo pipefail
host=$1 plugin=$2 drivers=$3 fixtures=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$work" "$drivers"
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$work/runtime"
cd "$work" || exit 1
cp "$fixtures/single.dxf" single.dxf

fail() { echo "$1"; echo "--- standard output:"; cat out.txt; echo "--- standard error:"; cat err.txt; exit 1; }
run() {
  "$host" --console --load "$plugin" --script script.txt single.dxf </dev/null >out.txt 2>err.txt
  local status=$?
  ((status == 0)) || fail "exit code $status"
}
# The files the plug-in opened, in order.
opened() { sed -n 's/^打开: \(.*\)（未打开：控制台模式）$/\1/p' out.txt; }
page_size() { pdfinfo "$1" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p'; }

# Corners top right first, then bottom left first, each in a run of its own.
for corners in "420,297 0,0" "0,0 420,297"; do
  read -r first second <<<"$corners"
  printf 'ZK_RudavUriz_1\n%s\n%s\n' "$first" "$second" >script.txt
  run
  pdf=$(opened)
  [[ -n $pdf && $(basename "$pdf") == BP*.pdf && -f $pdf ]] || fail "no BP PDF opened for $corners"
  read -r w h <<<"$(page_size "$pdf")"
  /usr/bin/python3 -c 'import sys; w, h = map(float, sys.argv[1:]); sys.exit(abs(w - 1190.6) > 1 or abs(h - 841.9) > 1)' \
    "$w" "$h" || fail "the page is $w x $h points, not A3 landscape"
  pdftoppm -r 20 -gray "$pdf" "page_${first%%,*}"
done
cmp -s page_420-1.pgm page_0-1.pgm || fail "the two corner orders plot different pages"

# The plot stamp follows "打印戳记" of the plot settings before every plot: on, the page carries the
# drawing's name; off again, it does not.
cat >script.txt <<'SCRIPT'
ZK_RudavUriz_14
::dialog 825 check 929 1
::dialog 825 click 1
ZK_RudavUriz_1
0,0
420,297
SCRIPT
run
pdftotext "$(opened)" - | grep -q 'single' || fail "the plot stamp is missing with the option on"
cat >script.txt <<'SCRIPT'
ZK_RudavUriz_14
::dialog 825 check 929 0
::dialog 825 click 1
ZK_RudavUriz_1
0,0
420,297
SCRIPT
run
pdftotext "$(opened)" - | grep -q 'single' && fail "the plot stamp stays with the option off"

# After an A3 plot the default scale is 1: declining the proposals keeps it.
cat >script.txt <<'SCRIPT'
ZK_RudavUriz_1
0,0
420,297
ZK_RudavUriz_1
0,0
600000,400000
::msgbox NO
::msgbox OK
ZK_RudavUriz_1
1000,0
1020,20
::msgbox NO
::msgbox NO
SCRIPT
# The refused paper ends its command as failed; the declined one is a cancel.
"$host" --console --load "$plugin" --script script.txt single.dxf </dev/null >out.txt 2>err.txt
(($? == 1)) || fail "the refused paper did not end the command as failed"
grep -q 'line 4 (ZK_RudavUriz_1): the command ZK_RudavUriz_1 failed' err.txt || fail "the refused plot is not named"
grep -q '输出纸张尺寸 600000 x 400000 mm 过大' out.txt || fail "the paper over 5080 mm was not refused"
grep -q '输出纸张尺寸 20 x 20 mm 过小' out.txt || fail "the paper under 50 mm was not asked about"
(($(opened | wc -l) == 1)) || fail "a refused or declined plot opened a file"
(($(ls home/Documents/Zenkor_Temp | wc -l) == 1)) || fail "a refused or declined plot wrote a file"

# Tab: the other picking mode; the extents of the picked frame are plotted.
cat >script.txt <<'SCRIPT'
ZK_RudavUriz_1
::key Tab
0,148

SCRIPT
run
grep -q '选择要打印的图形：( 按Tab键-->点选打印范围 ) ( 按S键设置 )' out.txt || fail "Tab did not switch to picking objects"
pdf=$(opened)
[[ -n $pdf && -f $pdf ]] || fail "the picked frame was not plotted"

# DWG output, the file chosen by the user: the proposed name is the drawing's with "_单页".
# Tab first takes the picking mode back to corners.
cat >script.txt <<SCRIPT
ZK_RudavUriz_1
::key Tab
::key S
::dialog 715 choose 862 6
::dialog 715 check 913 1
::dialog 715 click 1
0,0
420,297
::file $work/single_单页.dxf
SCRIPT
run
grep -q '单页' out.txt || fail "the save dialog did not propose the drawing's name"
grep -q "single_单页.dxf" out.txt || fail "the save dialog did not propose single_单页.dxf"
[[ -s single_单页.dxf ]] || fail "no drawing file was written"
"$host" --info single_单页.dxf >info.txt 2>&1 || fail "the written drawing cannot be read"

# DWG output to a typed name of more than 255 bytes: the line that tells it names the cause.
long=$(printf '图%.0s' $(seq 90))_单页.dxf
cat >script.txt <<SCRIPT
ZK_RudavUriz_1
::key S
::dialog 715 choose 862 6
::dialog 715 check 913 1
::dialog 715 click 1
0,0
420,297
::file $work/$long
SCRIPT
"$host" --console --load "$plugin" --script script.txt single.dxf </dev/null >out.txt 2>err.txt
grep -qxF "无法写入文件 $work/$long。" out.txt || fail "the unwritten drawing file was not told"
grep -A1 -xF "无法写入文件 $work/$long。" out.txt | grep -qxF '原因：文件名或路径过长。' ||
  fail "the unwritten drawing file was told without its cause"
[[ ! -e $work/$long ]] || fail "a file of that name was written"

# A file that cannot be written: the plot is tried once more, then the missing file is told and
# nothing is opened. The single plot's retry ends as failed (exit status 1).
cat >script.txt <<SCRIPT
ZK_RudavUriz_1
::key S
::dialog 715 choose 862 0
::dialog 715 click 1
0,0
420,297
::file $work/no_such_folder/retry.pdf
::msgbox OK
SCRIPT
"$host" --console --load "$plugin" --script script.txt single.dxf </dev/null >out.txt 2>err.txt
(($? == 1)) || fail "the single plot that wrote no file did not fail"
(($(grep -c '^文件夹不存在，不能写入“.*retry.pdf”。' out.txt) == 2)) || fail "the plot was not tried exactly twice"
grep -q "打印失败，未能生成文件 < $work/no_such_folder/retry.pdf > !" out.txt || fail "the missing file was not told"
[[ -z $(opened) ]] || fail "a missing file was opened"

echo "single plot: corners, paper checks, stamp, Tab, S and DWG, retry as expected"
