#!/usr/bin/env bash
# page_setup.sh HOST DIALOGS FIXTURES
# The host's page-setup dialog, opened by the dialogs plug-in and driven by a script: a damaged
# plotter is refused with a message and changes nothing, Escape changes nothing, and OK stores the
# chosen device and paper on the current layout. The profile names the fixture plotter folders.
set -uo pipefail
host=$1 dialogs=$2 fixtures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work APPDATA=$work/AppData/Roaming XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$work/runtime"
profile=$APPDATA/cadhost/r25.1/chs/profile.txt
mkdir -p "$(dirname "$profile")"
cat >"$profile" <<PROFILE
PrinterConfigDir=$fixtures/plot/pc3;$fixtures/plot/damaged
PrinterDescDir=$fixtures/plot/pmp
ACADDRV=$fixtures/../../host/data/drv
PROFILE
cd "$work" || exit 1
# The device list is "None" and then the folders' files in name order: find the indexes by name.
devices=(None $(cd "$fixtures/plot/pc3" && ls *.pc3) $(cd "$fixtures/plot/damaged" && ls *.pc3))
index() { local i; for i in "${!devices[@]}"; do [[ ${devices[i]} == "$1" ]] && echo "$i"; done; }
cat >script.txt <<SCRIPT
SamplePageSetup
::dialog 30001 choose 1011 $(index unclosed.pc3)
::msgbox OK
::dialog top key Esc
SamplePageSetup
::dialog 30001 choose 1011 $(index Z_PDF.pc3)
::dialog 30001 choose 1012 1
::dialog 30001 png page_setup.png
::dialog 30001 click 1
SCRIPT
"$host" --console --load "$dialogs" --script script.txt "$fixtures/frames.dxf" >out.txt 2>err.txt
status=$?
fail() { echo "$1"; echo "--- standard output:"; cat out.txt; echo "--- standard error:"; cat err.txt; exit 1; }
((status == 0)) || fail "exit code $status"
grep -qx '\[页面设置\] 无法使用打印设备“unclosed.pc3”。' out.txt || fail "no message for the damaged plotter"
first=$(grep -m1 '^page setup ' out.txt)
second=$(grep '^page setup ' out.txt | sed -n 2p)
[[ $first == "page setup 2: "* ]] || fail "Escape did not cancel: $first"
[[ $second == "page setup 1: Z_PDF.pc3 P_(210.00_x_297.00_MM)" ]] || fail "OK did not store: $second"
[[ ${first#page setup 2: } != "Z_PDF.pc3"* ]] || fail "the cancelled dialog changed the layout"
[[ -s page_setup.png ]] || fail "no picture of the dialog"
cat out.txt
