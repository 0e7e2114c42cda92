#!/usr/bin/env bash
# menus.sh HOST SAMPLE DRAWING
# A menu source file in the system code page (GB18030) loaded with MENULOAD, its items picked from
# the menu bar by a console script (macros run, "^C^C" cancels a waiting prompt), MENU reloading,
# a damaged file refused with its line, and a pick from an unloaded group stopping the script.
set -uo pipefail
host=$1 sample=$2 drawing=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"

iconv -f UTF-8 -t GB18030 >AZBP.mns <<'MNS' || exit 1
***MENUGROUP=ZRudavUriz

***POP1
**ZRudavUriz1
ID_ZRudavUriz1   [Z-批打印]
ID_ZRudavUriz1_1   [单张问候]SampleHello;3,4
[--]
ID_ZRudavUriz1_0   [->其余设置]
ID_ZRudavUriz1_2   [<-取消后问候]^C^CSampleHello;5,6
MNS
printf '***MENUGROUP=BAD\n***POP1\n[坏菜单\n' >bad.mns

# Runs the host on a script; checks the exit code and that standard output holds the lines in order.
run() {
  local script=$1 code=$2 error=$3
  shift 3
  printf '%s\n' "$script" >script.txt
  "$host" --console --load "$sample" --script script.txt "$drawing" </dev/null >out.txt 2>err.txt
  local status=$?
  if ((status != code)); then
    echo "exit code $status, expected $code"
    cat out.txt err.txt
    exit 1
  fi
  local found=0 want=("$@")
  while IFS= read -r line; do
    ((found < ${#want[@]})) && [[ $line == "${want[found]}" ]] && ((found++))
  done <out.txt
  if ((found < ${#want[@]})); then
    echo "standard output lacks, in order: ${want[found]}"
    cat out.txt err.txt
    exit 1
  fi
  if [[ $error != - ]] && ! grep -Fq -- "$error" err.txt; then
    echo "standard error does not hold: $error"
    cat out.txt err.txt
    exit 1
  fi
}

run 'MENUBAR
1
MENULOAD
AZBP.mns
::pulldown ZRudavUriz|Z-批打印|单张问候
SampleHello
::pulldown zrudavuriz | Z-批打印 | 其余设置 | 取消后问候
MENU
::pulldown ZRudavUriz|Z-批打印|单张问候' 0 - \
  '<end MENULOAD>' \
  '<start SampleHello>' 'hello at 3.0,4.0' '<end SampleHello>' \
  'Point or [Skip]: *取消*' '<cancel SampleHello>' \
  '<start SampleHello>' 'hello at 5.0,6.0' '<end SampleHello>' \
  '<end MENU>' \
  'hello at 3.0,4.0'

# A damaged file: its line on the command line, and the run reports the failed command.
run 'MENULOAD
bad.mns' 1 'MENULOAD' \
  "无法加载菜单文件“$work/bad.mns”：第 3 行：缺少“]”。"

run 'MENUBAR
1
MENULOAD
AZBP.mns
MENUUNLOAD
ZRudavUriz
::pulldown ZRudavUriz|Z-批打印|单张问候
SampleHello 1,1' 1 'cannot be applied: ::pulldown ZRudavUriz|Z-批打印|单张问候' \
  '<end MENUUNLOAD>' \
  '::pulldown: the menu bar has no pull-down "Z-批打印" of group "ZRudavUriz"'
cat out.txt
