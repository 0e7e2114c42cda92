#!/usr/bin/env bash
# plugin_menu.sh HOST PLUGIN FIXTURES GOLDEN
# The plug-in's pull-down "Z-批打印" in console mode: it is in the menu bar after load and is picked
# with ::pulldown; the shortcut dialog's alias " B P " (typed with blanks, accepted by Enter) shows
# in the item's label and works as a command; MENU drops the run-time pull-down and the plug-in puts
# it back; "Zenkor" tells where it is; "Zenkor_Load" writes AZBP.mns, byte for byte the golden file
# (44 lines, CRLF, GB18030), and loads it as the group ZRudavUriz, whose items are picked too.
set -uo pipefail
host=$1 plugin=$2 fixtures=$3 golden=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"

cat >script.txt <<'SCRIPT'
MENUBAR
1
::pulldown ACAD|Z-批打印|关于...
::dialog 251 click 2
ZK_RudavUriz_9
::dialog 253 click 1164 1 1
::dialog 253 set 202  B P 
::dialog 253 key Enter
::pulldown ACAD|Z-批打印|批打到文件(通用型)--BP
::cancel
BP
::cancel
MENU
::pulldown ACAD|Z-批打印|其余设置|快捷命令设置
::dialog 253 click 2
Zenkor
Zenkor_Load
::pulldown ZRudavUriz|Z-批打印|打印设置
::dialog 825 click 2
SCRIPT
"$host" --console --load "$plugin" --script script.txt "$fixtures/frames.dxf" </dev/null >out.txt 2>err.txt
status=$?
fail() { echo "$1"; echo "--- standard output:"; cat out.txt; echo "--- standard error:"; cat err.txt; exit 1; }
((status == 0)) || fail "exit code $status"
(($(grep -c '选择打印范围：( 回车自动进行模型/布局遍历 )' out.txt) == 2)) ||
  fail "the aliased item and the alias BP did not both start command 2"
grep -q '若Z-批打印菜单仍未显示，可输入zenkor_load命令调出菜单' out.txt || fail "Zenkor did not tell where the menu is"
mns=$APPDATA/Zenkor/AZBP.mns
cmp "$mns" "$golden" || fail "AZBP.mns differs from the golden file"
(($(wc -l <"$mns") == 44)) || fail "AZBP.mns has $(wc -l <"$mns") lines"
(($(grep -c $'\r$' "$mns") == 44)) || fail "AZBP.mns has lines without CRLF"
iconv -f GB18030 -t UTF-8 "$mns" | grep -q '^ID_ZRudavUriz1_2   \[批打到文件(通用型)--BP\]ZK_RudavUriz_2' ||
  fail "the aliased line is not in AZBP.mns"
echo "pull-down, alias, MENU, Zenkor and AZBP.mns as expected"
