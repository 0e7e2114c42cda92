#!/usr/bin/env bash
# file_dialogs.sh HOST PROBE DRAWING
# The file helper's seven dialog operations (the probe module's commands) answered by a console
# script with ::folder and ::file: what each returns, where each dialog starts, and the folders the
# operations remember between calls.
set -uo pipefail
host=$1 probe=$2 drawing=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
mkdir -p "$work/图纸" "$work/out" "$work/other"
touch "$work/图纸/a.dxf" "$work/图纸/b.DXF" "$work/图纸/notes.txt"
w=$work
cat >script.txt <<SCRIPT
ProbeFolder
::folder $w/out
ProbeFolder
::folder
ProbeOpen
::file $w/图纸/a.dxf
ProbeOpen
::file
ProbeSave
::file $w/other/清单.txt
ProbeSaveAt
$w/out/old.pdf
::file $w/out/new.pdf
ProbeOpenAt
$w/图纸/a.dxf
::file $w/图纸/b.DXF
ProbeSelect
::file $w/图纸/a.dxf
ProbeSelect
::file $w/图纸/gone.dxf
ProbeNav
::file $w/图纸/b.DXF
ProbeNav
::file $w/图纸/notes.txt
SCRIPT
"$host" --console --load "$probe" "$drawing" --script script.txt </dev/null >out.txt 2>err.txt
status=$?
expected=(
  "选择输出文件夹"
  "ProbeFolder 1 [$w/out] 文件夹记忆[] 浏览记忆[$w/out]"
  "选择输出文件夹"
  "起始位置：$w/out"
  "ProbeFolder 0 [未选] 文件夹记忆[] 浏览记忆[$w/out]"
  "打开图纸"
  "ProbeOpen 1 [$w/图纸/a.dxf] 文件夹记忆[$w/图纸/] 浏览记忆[$w/out]"
  "打开图纸"
  "起始位置：$w/图纸/"
  "ProbeOpen 0 [未选] 文件夹记忆[$w/图纸/] 浏览记忆[$w/out]"
  "保存清单"
  "起始位置：$w/图纸/清单.txt"
  "ProbeSave 1 [$w/other/清单.txt] 文件夹记忆[$w/other/] 浏览记忆[$w/out]"
  "另存为"
  "起始位置：$w/out/old.pdf"
  "ProbeSaveAt 1 [$w/out/new.pdf] 文件夹记忆[$w/other/] 浏览记忆[$w/out]"
  "打开图纸"
  "起始位置：$w/图纸/"
  "ProbeOpenAt 1 [$w/图纸/b.DXF] 文件夹记忆[$w/other/] 浏览记忆[$w/out]"
  "ProbeSelect 1 [$w/图纸/a.dxf] 文件夹记忆[$w/other/] 浏览记忆[$w/out]"
  "ProbeSelect 1 [] 文件夹记忆[$w/other/] 浏览记忆[$w/out]"
  "选择图纸"
  "ProbeNav 1 [$w/图纸/b.DXF] 文件夹记忆[$w/other/] 浏览记忆[$w/out]"
  "ProbeNav 0 [] 文件夹记忆[$w/other/] 浏览记忆[$w/out]"
)
show() { echo "--- standard output:"; cat out.txt; echo; echo "--- standard error:"; cat err.txt; }
if ((status != 0)); then
  echo "exit code $status, expected 0"
  show
  exit 1
fi
found=0
while IFS= read -r line; do
  ((found < ${#expected[@]})) && [[ $line == "${expected[found]}" ]] && ((found++))
done <out.txt
if ((found < ${#expected[@]})); then
  echo "standard output lacks, in order: ${expected[found]}"
  show
  exit 1
fi
