#!/usr/bin/env bash
# read_only_home.sh HOST PLUGIN DRIVERS FIXTURES
# The plug-in on a home whose disk is read-only (the home with its profile, plotter and plot-style
# folders bind-mounted read-only, in a mount namespace of the test's own: as root, or through a
# user namespace; where neither is allowed the test is skipped with status 77). Loading it and
# starting a generic batch (command 2, then Cancel) tells each file it cannot write by the
# read-only disk, never by a permission the user lacks: the settings and the profile file
# ("原因：文件所在的磁盘是只读的"), the three plot-style tables and the generated plotter
# configuration ("文件所在的磁盘是只读的，不能写入“…”。").
set -uo pipefail
host=$1 plugin=$2 drivers=$3 fixtures=$4
source "$(dirname "${BASH_SOURCE[0]}")/private_mounts.sh"
enter_private_mounts "$0" "$@"
work=$QUORLIN_PRIVATE_MOUNTS
disk=$work/disk
mkdir -p "$disk" "$work/runtime" "$work/tmp"
chmod 700 "$work/runtime"
source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
plot_home "$disk" "$drivers"
mkdir -p "$APPDATA/Zenkor"
export XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp QT_QPA_PLATFORM=offscreen
cp "$fixtures/range_grid.dxf" "$work/grid.dxf"
{ mount --bind "$disk" "$disk" && mount -o remount,bind,ro "$disk"; } 2>/dev/null ||
  { echo "the home cannot be made read-only here: skipped"; exit 77; }
! touch "$disk/probe" 2>/dev/null || { echo "the home is still writable: skipped"; exit 77; }

fail() {
  echo "FAIL: $1"
  echo "--- standard output:"
  cat "$work/out.txt"
  echo "--- standard error:"
  cat "$work/err.txt"
  exit 1
}
# The settings and the profile file at load; at command 2 the three plot-style tables and the
# word that no table is there; once the sheets are found the plotter configuration; then Cancel.
printf '%s\n' '::msgbox OK' '::msgbox OK' ZK_RudavUriz_2 '::msgbox OK' '::msgbox OK' '::msgbox OK' \
  '::msgbox OK' '' '::dialog 605 key Enter' '::msgbox OK' '::move 0,0' '::dialog 712 click 2' >"$work/script.txt"
"$host" --console --load "$plugin" --script "$work/script.txt" "$work/grid.dxf" </dev/null \
  >"$work/out.txt" 2>"$work/err.txt"
status=$?
((status == 0)) || fail "exit code $status"
for name in BPlot_TK.tk Zenkor.Ini; do
  grep -qF "文件 < $APPDATA/Zenkor/$name > 写入操作有误!" "$work/out.txt" || fail "$name was not told"
done
(($(grep -cF '原因：文件所在的磁盘是只读的，未能写入该文件，原文件保持不变。' "$work/out.txt") == 2)) ||
  fail "the settings did not say the disk is read-only"
for file in styles/黑白.ctb styles/彩色.ctb styles/蓝白.ctb plotters/Z_PDF.pc3; do
  grep -qF "文件所在的磁盘是只读的，不能写入“$disk/$file”。" "$work/out.txt" ||
    fail "$file was not told as lying on a read-only disk"
done
! grep -q '没有写入' "$work/out.txt" || fail "a file was told as wanting a permission"
echo "a read-only home: the settings, plot-style tables and plotter configuration are told by the read-only disk"
