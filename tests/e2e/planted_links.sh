#!/usr/bin/env bash
# Folder links another user planted in a shared sticky folder are refused by every writer: the
# drawings lie in a folder everybody may write to (mode 1777), where another user (uid 65533) has
# put "PDF" and "Fonts" as links to a folder of the user's. The generic batch (command 2) and the
# frame-type batch (command 4) and the multi-drawing batch refuse their output folder with its
# cause, and the font export (command 21) refuses its "Fonts" folder with
# its cause; nothing is written into the user's folder. A merge list lock file "plot2.tm.lock" that
# is such a link (the merge going to the fallback program: the host's folder holds no PDF add-in) is
# refused with the link named as the cause, and the merge fails. Each run goes as root and as the
# unprivileged user "nobody" (uid 65534). Planting another user's link needs root: otherwise the
# test is skipped (status 77).
# Usage: planted_links.sh HOST MODULE DRIVERS FIXTURES
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ "$(id -u)" = 0 ] || { echo "planting a link of another user needs root: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$e2e/plot_home.sh"
planted="路径中有别人放在公共文件夹中的链接，为安全起见不写入"
# A host program folder without the PDF add-in, which every user may run.
mkdir -p "$work/hostbin"
cp "$host" "$work/hostbin/"
cp -r "$(dirname "$host")/data" "$work/hostbin/data"
chmod -R a+rX "$work/hostbin"
bare=$work/hostbin/$(basename "$host")

# round WHO [RUNNER...]: every writer in a home of its own, run as WHO through RUNNER.
round() {
  local who=$1
  shift
  local root=$work/$who
  mkdir -p "$root"
  plot_home "$root" "$drivers"
  /usr/bin/python3 "$e2e/make_font_folders.py" "$root"
  echo "ACAD=$root/support" >>"$APPDATA/cadhost/r25.1/chs/profile.txt"
  mkdir -p "$APPDATA/Zenkor" "$root/runtime" "$root/shared" "$root/victim"
  chmod 0700 "$root/runtime"
  cp "$fixtures/frame_batch.tk" "$APPDATA/Zenkor/BPlot_TK.tk"
  cp "$fixtures/frame_batch.zklib2" "$APPDATA/Zenkor/Stamp.zklib2"
  cp "$fixtures/range_grid.dxf" "$root/shared/grid.dxf"
  cp "$fixtures/frame_batch.dxf" "$root/shared/fb.dxf"
  cp "$fixtures/multi/one_frame.dxf" "$root/shared/one_frame.dxf"
  cp "$fixtures/multi/no_frames.dxf" "$root/open.dxf"
  cp "$fixtures/tools_fonts_export.dxf" "$root/fonts.dxf"
  mkdir -p "$root/merge"
  cp "$fixtures/range_grid.dxf" "$root/merge/grid.dxf"
  [ "$who" = root ] || chown -R 65534:65534 "$root"
  chown 0:0 "$root/shared"
  chmod 1777 "$root/shared"
  chmod 0777 "$root/victim"
  for name in PDF Fonts; do
    ln -s "$root/victim" "$root/shared/$name"
    chown -h 65533:65533 "$root/shared/$name"
  done
  ln -s "$root/victim/plot2.tm.lock" "$APPDATA/Zenkor/plot2.tm.lock"
  chown -h 65533:65533 "$APPDATA/Zenkor/plot2.tm.lock"

  # run NAME DRAWING LINE...: the lines as the script of the console host (or of $program) on the
  # drawing.
  run() {
    local name=$1 drawing=$2
    shift 2
    printf '%s\n' "$@" >"$root/$name.txt"
    chmod a+r "$root/$name.txt"
    timeout 300 env HOME="$HOME" APPDATA="$APPDATA" LOCALAPPDATA="$LOCALAPPDATA" USERPROFILE="$USERPROFILE" \
      XDG_RUNTIME_DIR="$root/runtime" XDG_DATA_HOME="$root/data" FONTCONFIG_FILE="$root/fonts.conf" \
      "${runner[@]}" "${program:-$host}" --console --load "$module" --script "$root/$name.txt" "$drawing" \
      >"$root/$name.out" 2>&1
    local status=$?
    ((status != 124)) || fail "$who $name: the host did not end"
    [ -z "$(ls -A "$root/victim")" ] || fail "$who $name: written into the user's folder: $(ls -A "$root/victim")"
  }
  says() {
    grep -Fq "$2" "$root/$1.out" || { cat "$root/$1.out"; fail "$who $1: no \"$2\""; }
  }

  run generic "$root/shared/grid.dxf" ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' \
    '::dialog 712 click 1' '::msgbox OK'
  says generic "无法创建输出文件夹，打印退出 !"
  says generic "原因：$planted !"

  run frame "$root/shared/fb.dxf" ZK_RudavUriz_4 '' '::dialog 605 key Enter' '::move 0,0' \
    '::dialog 806 click 1' '::msgbox OK'
  says frame "无法创建输出文件夹，打印退出 !"
  says frame "原因：$planted !"

  run multi "$root/open.dxf" ZK_RudavUriz_Multi '::dialog 827 click 897' "::file $root/shared/one_frame.dxf" \
    '::dialog 827 click 899' '::dialog 827 click 958' '::dialog 827 click 1' '::msgbox OK'
  says multi "无法创建输出文件夹，打印退出 !"
  says multi "原因：$planted !"

  run fonts "$root/fonts.dxf" ZK_RudavUriz_21 "::dialog 30002 set 14148 $root/shared" '::dialog 30002 click 1' \
    '::msgbox OK'
  says fonts "[字体文件导出] 无法创建目录 < $root/shared/Fonts > ，未导出字体文件 !"
  says fonts "原因：$planted !"

  # The add-in's absence is told twice, then the lock file's link, then the merge that failed.
  program=$bare run merge "$root/merge/grid.dxf" ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0' \
    '::dialog 712 check 903 1' '::dialog 712 click 1' "::file $root/merge/merged.pdf" '::msgbox OK' '::msgbox OK' \
    '::msgbox OK' '::msgbox OK'
  says merge "合并列表文件无法锁定，无法合并 !"
  says merge "原因：该位置是一个链接，不是普通文件，为安全起见不写入 !"
  says merge "调用PDF合并命令出错 !"
  [ -L "$APPDATA/Zenkor/plot2.tm.lock" ] || fail "$who merge: the lock file's link was replaced"
  [ ! -e "$root/merge/merged.pdf" ] || fail "$who merge: a merged file was written"
}

runner=()
round root
runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
round nobody
echo "links planted by another user refused by commands 2, 4 and 21, the multi-drawing batch and the merge lock, as root and as nobody"
