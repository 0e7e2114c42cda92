#!/usr/bin/env bash
# The console host's exit status after a batch that wrote or printed fewer sheets than it set out
# to: each case below ends with status 1 after its message, and the host names the command (or the
# dialog line) that failed. No print server answers here (CUPS_SERVER names a socket that is not
# there), so no printer is listed.
#
#   case               what happens                                              told
#   generic_no_frame   command 2 on a drawing without frames                     未选择到矩形或图块
#   frame_no_frame     command 4 on a drawing without frames                     未选择到图框
#   paper_no_printer   command 5, OK with no printer                             没有可用的打印机，无法打印 !
#   old_no_printer     command 16, OK refused for want of a paper, then Cancel   未选择纸张…
#   multi_all_dropped  the multi-drawing batch whose every drawing was dropped   以下图纸已从打印列表中移除 … 无图纸可打印 !
#   generic_esc        command 2 stopped by Esc and 是 after the first sheet     打印已中断：共 8 张图纸，已写出 1 张。
#   generic_close      the same stopped by the dialog's close box                the same
#   generic_merged     a merged batch stopped: no merged file                    已写出 0 张（未合并…）
#   frame_abort        command 4 stopped by its abort button                     打印已中断：共 4 张图纸，已写出 1 张。
#   single_too_large   the single plot of a window that needs a paper over 5080 mm  …过大…打印退出 !
#   generic_no_folder  command 2 whose output folder "PDF" is a file                无法创建输出文件夹，打印退出 !
#   generic_merge_refused  a merged batch whose merged file's place is a folder     合并后的PDF文件无法写入 !
#   dwg_no_folder      command 2 to DWG whose folder "DWG" is a file (the export     DWG文件输出失败…
#                      runs inside the OK click, so the dialog line's work failed)
#   multi_merge_refused  the multi-drawing batch to one PDF whose place is a folder  合并后的PDF文件无法写入 !
# A batch that plots all its sheets still ends with status 0 (generic_whole). (A DWG export runs
# inside the OK click; Esc stops it there in tests/e2e/dwg_bounds.sh, its abort button in
# tests/plot/batch_driver_test.cpp.)
# Usage: exit_status.sh HOST MODULE DRIVERS FIXTURES SAMPLE
set -uo pipefail
host=$1 module=$2 drivers=$3 fixtures=$4 sample=$5
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/plot_home.sh"
export CUPS_SERVER=$out/no-cups.sock
cp "$fixtures/damaged/garbage.dxf" "$out/damaged.dxf"

generic=(ZK_RudavUriz_2 '' '::dialog 605 key Enter' '::move 0,0')
frame=(ZK_RudavUriz_4 '' '::dialog 605 key Enter' '::move 0,0')

# check NAME DRAWING STATUS FAILED TOLD FILES LINE...: the host on a copy of the drawing in
# $out/NAME (with a home of its own) with the script lines ends with STATUS; its standard error names FAILED ("line N (...):
# the command X failed", or the work a dialog line started), its standard output holds TOLD (fixed
# strings; none when empty) and the case's folder holds FILES output files (PDF, DXF) besides the
# drawing. With `prepare=FUNCTION` before it, FUNCTION is called with the case's folder before the
# host starts.
check() {
  local name=$1 drawing=$2 status=$3 failed=$4 told=$5 files=$6
  shift 6
  # A home of the case's own: the settings one case stores are not the next one's.
  plot_home "$out/$name" "$drivers"
  mkdir -p "$APPDATA/Zenkor" "$out/$name/tmp"
  cp "$fixtures/frame_batch.tk" "$APPDATA/Zenkor/BPlot_TK.tk"
  export TMPDIR=$out/$name/tmp
  cp "$drawing" "$out/$name/d.dxf"
  [ -z "${prepare:-}" ] || "$prepare" "$out/$name"
  printf '%s\n' "$@" >"$out/$name/script.txt"
  "$host" --console --load "$module" --script "$out/$name/script.txt" "$out/$name/d.dxf" \
    >"$out/$name/stdout.txt" 2>"$out/$name/stderr.txt"
  local got=$?
  local transcript
  transcript=$(cat "$out/$name/stdout.txt" "$out/$name/stderr.txt")
  ((got == status)) || fail "$name: status $got, not $status"$'\n'"$transcript"
  [ -z "$failed" ] || grep -qF -- "$failed" "$out/$name/stderr.txt" ||
    fail "$name: the failure is not named as \"$failed\""$'\n'"$transcript"
  [ -z "$told" ] || grep -qF -- "$told" "$out/$name/stdout.txt" ||
    fail "$name: \"$told\" was not told"$'\n'"$transcript"
  local written
  written=$(find "$out/$name" \( -path "$out/$name/home" -o -path "$out/$name/tmp" \) -prune -o -type f \
    \( -name '*.pdf' -o -name '*.dxf' \) ! -path "$out/$name/d.dxf" -print | wc -l)
  ((written == files)) || fail "$name: $written files written, not $files"$'\n'"$transcript"
}

# The whole batch: status 0, no stop told.
check generic_whole "$sample" 0 '' '' 8 "${generic[@]}" '::dialog 712 click 1'
! grep -q '打印已中断' "$out/generic_whole/stdout.txt" || fail "generic_whole: a whole batch told a stop"

check generic_no_frame "$fixtures/multi/no_frames.dxf" 1 '(ZK_RudavUriz_2): the command ZK_RudavUriz_2 failed' \
  '未选择到矩形或图块' 0 "${generic[@]}"
check frame_no_frame "$fixtures/multi/no_frames.dxf" 1 '(ZK_RudavUriz_4): the command ZK_RudavUriz_4 failed' \
  '未选择到图框' 0 "${frame[@]}"
check paper_no_printer "$fixtures/paper_sheets.dxf" 1 '(::dialog 830 click 1): the work it started failed' \
  '[Zenkor打印] 没有可用的打印机，无法打印 !' 0 ZK_RudavUriz_5 '' '::dialog 605 key Enter' '::move 0,0' \
  '::dialog 830 click 1' '::msgbox OK' '::dialog 830 click 2'
check old_no_printer "$fixtures/D1.dxf" 1 '(ZK_RudavUriz_16): the command ZK_RudavUriz_16 failed' \
  '未选择纸张，请点击<打印设置>按钮设置 !' 0 ZK_RudavUriz_16 '::dialog 574 check 644 1' '::dialog 574 click 1' \
  '::dialog 574 click 2'
check multi_all_dropped "$fixtures/multi/no_frames.dxf" 1 \
  '(ZK_RudavUriz_Multi): the command ZK_RudavUriz_Multi failed' '[Zenkor多文件打印] 无图纸可打印 !' 0 \
  ZK_RudavUriz_Multi '::dialog 827 click 897' "::file $out/damaged.dxf" '::dialog 827 click 899' '::msgbox OK' \
  '::dialog 827 click 1' '::msgbox OK'
grep -qF '以下图纸已从打印列表中移除' "$out/multi_all_dropped/stdout.txt" || fail "multi_all_dropped: the drawing was not dropped"

check generic_esc "$sample" 1 'the command Plot_Temp1 failed' '打印已中断：共 8 张图纸，已写出 1 张。' 1 \
  "${generic[@]}" '::dialog 712 click 1' '::dialog 712 key Esc' '::msgbox YES'
check generic_close "$sample" 1 'the command Plot_Temp1 failed' '打印已中断：共 8 张图纸，已写出 1 张。' 1 \
  "${generic[@]}" '::dialog 712 click 1' '::dialog 712 close' '::msgbox YES'
check generic_merged "$sample" 1 'the command Plot_Temp1 failed' \
  '打印已中断：共 8 张图纸，已写出 0 张（未合并，没有写出合并后的PDF文件）。' 0 \
  "${generic[@]}" '::dialog 712 check 903 1' '::dialog 712 click 1' "::file $out/generic_merged/merged.pdf" \
  '::dialog 712 key Esc' '::msgbox YES'
check frame_abort "$fixtures/frame_batch.dxf" 1 'the command Plot_Temp2 failed' '打印已中断：共 4 张图纸，已写出 1 张。' 1 \
  "${frame[@]}" '::dialog 806 click 1' '::dialog 806 click 934' '::msgbox YES'
check single_too_large "$fixtures/single.dxf" 1 '(ZK_RudavUriz_1): the command ZK_RudavUriz_1 failed' \
  '输出纸张尺寸 600000 x 400000 mm 过大' 0 ZK_RudavUriz_1 0,0 420,297 ZK_RudavUriz_1 0,0 600000,400000 \
  '::msgbox NO' '::msgbox OK'

# Where an output folder goes, a file of that name: the folder cannot be made.
pdf_is_a_file() { echo "not a folder" >"$1/PDF"; }
dwg_is_a_file() { echo "not a folder" >"$1/DWG"; }
prepare=pdf_is_a_file check generic_no_folder "$sample" 1 'the command Plot_Temp1 failed' \
  '[Zenkor打印] 无法创建输出文件夹，打印退出 !' 0 "${generic[@]}" '::dialog 712 click 1' '::msgbox OK'
# Every page plotted and merged, but a folder stands where the merged file goes.
merged_is_a_folder() { mkdir "$1/merged.pdf"; }
prepare=merged_is_a_folder check generic_merge_refused "$sample" 1 'the command Plot_Temp1 failed' \
  '[文件合并报错] 合并后的PDF文件无法写入 !' 0 "${generic[@]}" '::dialog 712 check 903 1' '::dialog 712 click 1' \
  "::file $out/generic_merge_refused/merged.pdf" '::msgbox OK'
prepare=dwg_is_a_file check dwg_no_folder "$sample" 1 '(::dialog 712 click 1): the work it started failed' \
  '[Zenkor打印] DWG文件输出失败，以下图纸未能写出 !' 0 "${generic[@]}" '::dialog 712 choose 863 6' \
  '::dialog 712 click 1' '::msgbox OK'
# The listed drawing lies beside the open one, in the case's folder (the one DXF file counted); a
# folder stands where the batch's one PDF goes.
listed_beside() {
  cp "$fixtures/multi/one_frame.dxf" "$1/listed.dxf"
  merged_is_a_folder "$1"
}
prepare=listed_beside check multi_merge_refused "$fixtures/multi/no_frames.dxf" 1 \
  '(ZK_RudavUriz_Multi): the command ZK_RudavUriz_Multi failed' '[文件合并报错] 合并后的PDF文件无法写入 !' 1 \
  ZK_RudavUriz_Multi '::dialog 827 click 897' "::file $out/multi_merge_refused/listed.dxf" \
  '::dialog 827 click 899' '::dialog 827 click 957' '::dialog 827 click 1' "::file $out/multi_merge_refused/merged.pdf" \
  '::msgbox OK'
echo "exit status 1 after every batch that wrote or printed fewer sheets than it set out to"
