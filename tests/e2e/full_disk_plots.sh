#!/usr/bin/env bash
# full_disk_plots.sh HOST PLUGIN DRIVERS FIXTURES
# The plug-in's plots to chosen files on a full disk, as a user meets it: the output folder is a
# 1 MB tmpfs (mounted in a mount namespace of the test's own: as root, or through a user namespace;
# where neither is allowed the test is skipped with status 77).
# - The old batch to paper ("ZK_RudavUriz_16") writes D1-001.plt and D1-002.plt there, through the
#   printer of a print server of the test's own; the single plot ("ZK_RudavUriz_1") with
#   "自主选择文件存储" writes the chosen single.pdf there.
# - The rest of the disk is filled, the drawings get more lines and both run again: each says the disk is full, the run ends
#   with exit status 1 naming the plug-in command that failed (the old batch, the single plot's
#   retry), the earlier files are left byte for byte and no temporary file stays behind.
set -uo pipefail
host=$1 plugin=$2 drivers=$3 fixtures=$4
# The print server runs outside the mount namespace (as the user who runs the test); the rest runs
# inside, in the same scratch folder.
source "$(dirname "${BASH_SOURCE[0]}")/cups_queue.sh"
outside_mounts_start() { cups_queue_start "$1/cups" Quorlin_A; }
outside_mounts_stop() { cups_queue_stop; }
source "$(dirname "${BASH_SOURCE[0]}")/private_mounts.sh"
enter_private_mounts "$0" "$@"
work=$QUORLIN_PRIVATE_MOUNTS
disk=$work/disk
mkdir "$disk"
trap 'umount "$disk" 2>/dev/null' EXIT
mount -t tmpfs -o size=1m tmpfs "$disk" || { echo "no tmpfs can be mounted here: skipped"; exit 77; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$work" "$drivers"
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$work/runtime"
cd "$work" || exit 1
cp "$fixtures/D1.dxf" D1.dxf
cp "$fixtures/single.dxf" single.dxf
mkdir kept

fail() { echo "$1"; echo "--- standard output:"; cat out.txt; echo "--- standard error:"; cat err.txt; exit 1; }
# run DRAWING EXPECTED_STATUS: the host on the drawing with script.txt.
run() {
  "$host" --console --load "$plugin" --script script.txt "$1" </dev/null >out.txt 2>err.txt
  local status=$?
  ((status == $2)) || fail "exit code $status, expected $2"
}

# The drawing edited before the second plots: many lines over the plotted windows make each new
# file larger than the one it replaces, so the space an earlier file takes cannot hold it either.
edit_script() {
  [[ $1 == full ]] || return 0
  echo LINE
  awk 'BEGIN { srand(7); for (i = 0; i < 1500; i++) printf "%.3f,%.3f\n", rand() * 900, rand() * 280 }'
  echo
}
# The layout's printer and its A3 paper stored by "-plot" without plotting, then two windows to PLT
# files in the tmpfs; on the full disk the box naming the failed sheets is answered too.
old_batch_script() {
  edit_script "$1"
  cat <<SCRIPT
-plot
Y

Quorlin_A
297 x 420 mm
M
L
N
W
0,0
10,10
F
C
N
.
N
A
N
Y
N
ZK_RudavUriz_16
::dialog 574 check 644 1
::dialog 574 check 650 1
::dialog 574 click 1
0,0
400,280
500,0
900,280

::msgbox YES
::dialog 30002 set 14148 $disk
::dialog 30002 click 1
SCRIPT
  [[ $1 == full ]] && echo '::msgbox OK'
}
# PDF to a file the user chooses; on the full disk the plot is tried once more, then told.
single_plot_script() {
  edit_script "$1"
  cat <<SCRIPT
ZK_RudavUriz_1
::key S
::dialog 715 choose 862 0
::dialog 715 check 913 1
::dialog 715 click 1
0,0
420,297
::file $disk/single.pdf
SCRIPT
  [[ $1 == full ]] && echo '::msgbox OK'
}
plt_files=(D1-001.plt D1-002.plt)

old_batch_script first >script.txt
run D1.dxf 0
for name in "${plt_files[@]}"; do
  grep -q PD "$disk/$name" || fail "no plotted $name"
  cp "$disk/$name" kept/
done
single_plot_script first >script.txt
run single.dxf 0
pdfinfo "$disk/single.pdf" >/dev/null 2>&1 || fail "no plotted single.pdf"
cp "$disk/single.pdf" kept/

# The rest of the disk taken by another file.
dd if=/dev/zero of="$disk/filler" bs=64k 2>/dev/null
[[ -s $disk/filler ]] || fail "the disk could not be filled"

old_batch_script full >script.txt
run D1.dxf 1
for name in "${plt_files[@]}"; do
  grep -q "磁盘已满，不能写入“$disk/$name”。" out.txt || fail "no line says the disk is full for $name"
done
grep -q '以下图纸打印失败：第 1, 2 张' out.txt || fail "the failed sheets were not named"
grep -q '原因：磁盘已满 !' out.txt || fail "the full disk was not given as the cause"
grep -q '(ZK_RudavUriz_16): the command ZK_RudavUriz_16 failed' err.txt || fail "the batch did not fail"

single_plot_script full >script.txt
run single.dxf 1
(($(grep -c "磁盘已满，不能写入“$disk/single.pdf”。" out.txt) == 2)) || fail "the full disk was not told at the plot and its retry"
grep -q "打印失败，未能生成文件 < $disk/single.pdf > !" out.txt || fail "the missing file was not told"
grep -q 'the command SinglePlot_Plot_Standby failed' err.txt || fail "the single plot did not fail"

for name in "${plt_files[@]}" single.pdf; do
  cmp -s "$disk/$name" "kept/$name" || fail "the earlier $name was not kept byte for byte"
done
left=$(find "$disk" -name '.save-*' -o -name '.tmp-*' -o -name '.copy-*')
[[ -z $left ]] || fail "temporary files were left: $left"
echo "a full disk fails the old batch's PLT files and the single plot's chosen file with a message and keeps the earlier files"
