#!/usr/bin/env bash
# old_batch.sh HOST PLUGIN FIXTURES
# The old batch to paper ("ZK_RudavUriz_16", dialog 574) in console mode on D1.dxf, with a print
# server of the test's own (cups_queue.sh) whose printer the layout uses:
# - twelve picked windows, one taken back with U, go to D1-001.plt .. D1-012.plt in the chosen
#   folder; four windows of a 2 by 2 grid picked out of order come out in reading order 1;
# - the options are kept in the record "ZPLOT_SETTING2" (read by ezdxf after SAVEAS) and, in the
#   drawing saved and opened again, the stored kind and chosen block plot the two frames at once;
# - two frames in three copies reach the printer's queue as six jobs, pass by pass (A B A B A B),
#   on the layout's A3 paper;
# - answering No leaves no marker and no record; a printer that refuses the jobs is reported;
# - a device that only writes files (Z_PDF.pc3) is refused at OK with the printers that print, and
#   the dialog closed then ends the command as failed; so does a batch that finds no area.
set -uo pipefail
host=$1 plugin=$2 fixtures=$3
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/cups_queue.sh"
trap 'cups_queue_stop; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
cp "$fixtures/D1.dxf" D1.dxf
mkdir out styles
# The host's plotter folders hold the fixture configurations, among them the file-only Z_PDF.pc3.
mkdir -p "$APPDATA/cadhost/r25.1/chs"
cat >"$APPDATA/cadhost/r25.1/chs/profile.txt" <<PROFILE
PrinterConfigDir=$fixtures/plot/pc3
PrinterDescDir=$fixtures/plot/pmp
PrinterStyleSheetDir=$work/styles
ACADDRV=$fixtures/../../host/data/drv
PROFILE
cups_queue_start "$work/cups" Quorlin_A || exit 1

fail() { echo "$1"; echo "--- standard output:"; cat out.txt; echo "--- standard error:"; cat err.txt; exit 1; }
run() {
  "$host" --console --load "$plugin" --script script.txt "$1" </dev/null >out.txt 2>err.txt
  local status=$?
  ((status == 0)) || fail "exit code $status"
}

# "-plot" stores the printer and its A3 paper on the layout without plotting.
printer_setup='-plot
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
N'

# Twelve windows (the seventh picked twice, its first try taken back), then the 2 by 2 grid.
windows=""
for i in 0 1 2 3 4 5 6 6 7 8 9 10 11; do
  windows+="$((100 + 500 * i)),2100
$((300 + 500 * i)),2300
"
  ((i == 6)) && [[ $windows != *U* ]] && windows+="U
"
done
cat >script.txt <<SCRIPT
$printer_setup
ZK_RudavUriz_16
::dialog 574 check 644 1
::dialog 574 check 650 1
::dialog 574 click 1
${windows}
::msgbox YES
::dialog 30002 set 14148 $work/out
::dialog 30002 click 1
ZK_RudavUriz_16
::dialog 574 click 1
500,400
900,680
0,400
400,680
0,0
400,280
500,0
900,280

::msgbox YES
::dialog 30002 set 14148 $work/grid
::msgbox YES
::dialog 30002 click 1
SAVEAS
$work/saved.dxf
SCRIPT
run D1.dxf
grep -q '共有 12 张图纸打印，现在开始打印 ？' out.txt || fail "the twelve windows were not counted as twelve"
for k in $(seq -w 1 12); do
  [[ -s out/D1-0$k.plt ]] || fail "no file D1-0$k.plt"
done
(($(ls out | wc -l) == 12)) || fail "out holds $(ls out | wc -l) files"
# Area k of the grid holds k lines besides its frame: PD counts 2, 3, 4, 5 in reading order.
for k in 1 2 3 4; do
  count=$(grep -o PD "grid/D1-00$k.plt" | wc -l)
  ((count == k + 1)) || fail "D1-00$k.plt shows $count strokes, not the grid's area $k"
done

/usr/bin/python3 - "$work/saved.dxf" "$work/grid" <<'PY' || fail "the record ZPLOT_SETTING2 is not as stored"
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
record = doc.rootdict["ZPLOT_SETTING2"]["ZPLOT_SETTING2"]
values = [(tag.code, tag.value) for tag in record.tags]
expected = [(90, 1), (90, 1), (90, 3), (90, 1), (90, 1), (40, 0.0), (1, sys.argv[2]), (90, 0), (90, 0)]
if values != expected:
    sys.exit(f"record {values}, expected {expected}")
PY

# Blocks: the first run chooses AREA_FRAME and prints three copies; the second opens the saved
# drawing and plots with what the record holds.
cat >script.txt <<SCRIPT
$printer_setup
ZK_RudavUriz_16
::dialog 574 check 641 1
::dialog 574 choose 1164 0
::dialog 574 set 264 3
::dialog 574 click 1

::msgbox YES
SAVEAS
$work/blocks.dxf
SCRIPT
run D1.dxf
grep -q '共有 2 张图纸打印，打印 3 份，现在开始打印 ？' out.txt || fail "the two frames were not counted"
mapfile -t jobs < <(cups_queue_jobs Quorlin_A)
((${#jobs[@]} == 6)) || fail "the queue holds ${#jobs[@]} jobs, expected 6"
order=""
for job in "${jobs[@]}"; do
  IFS=$'\t' read -r title media copies pdf <<<"$job"
  [[ $media == iso_a3_297x420mm ]] || fail "a job is on \"$media\", not A3"
  size=$(pdfinfo "$pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
  # A3 is 841.9 x 1190.6 points, on either side.
  /usr/bin/python3 -c 'import sys; w, h = sorted(map(float, sys.argv[1:])); sys.exit(abs(w - 841.9) > 1 or abs(h - 1190.6) > 1)' \
    $size || fail "a job's page is $size points, not A3"
  text=$(pdftotext "$pdf" - | grep -o 'AREA-[AB]')
  order+=${text#AREA-}
done
[[ $order == ABABAB ]] || fail "the jobs came as $order, not pass by pass"

cat >script.txt <<SCRIPT
ZK_RudavUriz_16
::dialog 574 click 1

::msgbox YES
SCRIPT
run "$work/blocks.dxf"
grep -q '共有 2 张图纸打印，打印 3 份，现在开始打印 ？' out.txt || fail "the saved drawing did not keep the options"
(($(cups_queue_jobs Quorlin_A | wc -l) == 12)) || fail "the reopened drawing did not print its six jobs"

# No: nothing is printed or stored, and no marker stays in the drawing.
cat >script.txt <<SCRIPT
$printer_setup
ZK_RudavUriz_16
::dialog 574 check 644 1
::dialog 574 click 1
0,0
400,280
500,0
900,280

::msgbox NO
SAVEAS
$work/declined.dxf
SCRIPT
run D1.dxf
grep -q '共有 2 张图纸打印，打印 1 份，现在开始打印 ？' out.txt || fail "the two windows were not counted"
/usr/bin/python3 - "$work/declined.dxf" <<'PY' || fail "the declined run left something in the drawing"
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
if "ZPLOT_SETTING2" in doc.rootdict:
    sys.exit("the record was stored")
markers = [e for e in doc.modelspace() if e.dxftype().upper() == "TEMP_PLOTREC"]
if markers:
    sys.exit(f"{len(markers)} markers stayed")
PY
(($(cups_queue_jobs Quorlin_A | wc -l) == 12)) || fail "the declined run printed"

# A device that only writes files is refused at OK; the printer the server offers is named.
cat >script.txt <<'SCRIPT'
-plot
Y

Z_PDF.pc3
ZK_A3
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
::dialog 574 click 1
::dialog 574 click 2
SCRIPT
# Closed after the refusal, the command plotted nothing it was asked to: it ends as failed.
"$host" --console --load "$plugin" --script script.txt D1.dxf </dev/null >out.txt 2>err.txt
(($? == 1)) || fail "the batch closed after its refused device did not end as failed"
grep -q '(ZK_RudavUriz_16): the command ZK_RudavUriz_16 failed' err.txt || fail "the failed command was not named"
grep -q '打印设备“Z_PDF.pc3”只能输出到文件，不能打印到纸张' out.txt || fail "the file-only device was not refused"
grep -qx '  Quorlin_A' out.txt || fail "the refusal does not name the printer"

# No area found (the windows kind, Enter at the first point): told, and the command fails.
cat >script.txt <<SCRIPT
ZK_RudavUriz_16
::dialog 574 check 644 1
::dialog 574 click 1

SCRIPT
"$host" --console --load "$plugin" --script script.txt "$work/blocks.dxf" </dev/null >out.txt 2>err.txt
(($? == 1)) || fail "a batch that found no area did not end as failed"
grep -q '未找到打印区域 !' out.txt || fail "no area found was not told"
(($(cups_queue_jobs Quorlin_A | wc -l) == 12)) || fail "a batch without areas printed"

# A printer that refuses the jobs: the failed areas are named.
cupsreject Quorlin_A || fail "cupsreject failed"
cat >script.txt <<SCRIPT
ZK_RudavUriz_16
::dialog 574 click 1

::msgbox YES
::msgbox OK
SCRIPT
"$host" --console --load "$plugin" --script script.txt "$work/blocks.dxf" </dev/null >out.txt 2>err.txt
grep -q '以下图纸打印失败：第 1, 2 张' out.txt || fail "the refused jobs were not reported"
echo "old batch to paper: PLT files, order, record, copies and failures as expected"
