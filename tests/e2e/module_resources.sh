#!/usr/bin/env bash
# module_resources.sh HOST DIALOGS BATCH DRAWING
# Two modules with a dialog of the same number (700), loaded together: each command shows its own
# module's dialog (the controls the script sets exist only there), and unloading either module
# leaves the other's dialog working.
set -uo pipefail
host=$1 dialogs=$2 batch=$3 drawing=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
cat >script.txt <<SCRIPT
SampleName
::dialog 700 set 1001 甲
::dialog 700 click 1
BatchName
::dialog 700 set 1101 乙
::dialog 700 click 1
ARXUNLOAD
quorlin_plugin_dialogs
BatchName
::dialog 700 set 1101 丙
::dialog 700 click 1
ARXLOAD
$dialogs
ARXUNLOAD
quorlin_plugin_batch
SampleName
::dialog 700 set 1001 丁
::dialog 700 click 1
SCRIPT
"$host" --console --load "$dialogs" --load "$batch" --script script.txt "$drawing" >out.txt 2>err.txt
status=$?
fail() { echo "$1"; echo "--- standard output:"; cat out.txt; echo "--- standard error:"; cat err.txt; exit 1; }
((status == 0)) || fail "exit code $status"
expected=('name "甲" loud 0 size 0' 'batch dialog "批量名称": 乙' 'batch dialog "批量名称": 丙' 'name "丁" loud 0 size 0')
mapfile -t got < <(grep -E '^(name|batch dialog) ' out.txt)
[[ ${got[*]} == "${expected[*]}" ]] || fail "the dialogs answered: ${got[*]}"
echo ok
