#!/usr/bin/env bash
# batch_plot.sh HOST BATCH FIXTURES
# A command of the test module plots several sheets in one call (nested "-plot"), pumping messages
# after each sheet with its modeless progress dialog open:
# 1. the script presses the dialog's Abort after the command starts: the press is applied at the
#    first pump, the first sheet's plot looking at Esc as it writes its page; that sheet is still
#    written (the press is no Esc) and exactly one sheet is written; the lines after it wait for
#    the command line;
# 2. sheets plotted into a folder the user cannot write are seen by the command as failed
#    (RTREJ, commandFailed), not cancelled, and the host exits with status 1 naming the failure.
#    As root the host runs as "nobody", for whom the folder is read-only.
set -uo pipefail
host=$1 batch=$2 fixtures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
profile=$APPDATA/cadhost/r25.1/chs/profile.txt
mkdir -p "$(dirname "$profile")" out locked
cat >"$profile" <<PROFILE
PrinterConfigDir=$fixtures/plot/pc3
PrinterDescDir=$fixtures/plot/pmp
ACADDRV=$fixtures/../../host/data/drv
PROFILE
fail() { echo "$1"; echo "--- standard output:"; cat out.txt; echo "--- standard error:"; cat err.txt; exit 1; }

cat >abort.txt <<SCRIPT
BatchPlot
$work/out
Z_PDF.pc3
3
::dialog 455 click 934
BatchName
::dialog 700 set 1101 之后
::dialog 700 click 1
SCRIPT
"$host" --console --load "$batch" --script abort.txt "$fixtures/frames.dxf" >out.txt 2>err.txt
status=$?
((status == 0)) || fail "abort: exit code $status"
mapfile -t got < <(grep -E '^(sheet|abort|plotted|batch dialog) ' out.txt)
expected=('abort pressed' 'sheet 1 plotted (commandEnded -PLOT)' 'plotted 1 of 3, aborted'
  'batch dialog "批量名称": 之后')
[[ ${got[*]} == "${expected[*]}" ]] || fail "abort: the command said: ${got[*]}"
written=(out/*)
[[ ${written[*]} == out/sheet1.pdf ]] || fail "abort: written: ${written[*]}"
pdfinfo out/sheet1.pdf >/dev/null || fail "abort: sheet1.pdf is no PDF"

cat >locked.txt <<SCRIPT
BatchPlot
$work/locked
Z_PDF.pc3
2
SCRIPT
chmod 555 locked
run=("$host")
if ((EUID == 0)); then
  chmod -R a+rX "$work" && chmod 777 "$work" "$work/runtime" && chmod -R a+rwX "$APPDATA"
  chown 65534 "$work/runtime"
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups "$host")
fi
"${run[@]}" --console --load "$batch" --script locked.txt "$fixtures/frames.dxf" >out.txt 2>err.txt
status=$?
((status == 1)) || fail "locked: exit code $status"
grep -Fq "line 1 (BatchPlot): the command -PLOT failed" err.txt || fail "locked: no failure named"
mapfile -t got < <(grep -E '^(sheet|plotted) ' out.txt)
expected=('sheet 1 failed (commandFailed -PLOT)' 'sheet 2 failed (commandFailed -PLOT)' 'plotted 0 of 2')
[[ ${got[*]} == "${expected[*]}" ]] || fail "locked: the command said: ${got[*]}"
[[ -z $(ls -A locked) ]] || fail "locked: files left: $(ls -A locked)"
grep -Fq "“$work/locked/sheet1.pdf”" out.txt || fail "locked: the failure does not name the folder"
echo ok
