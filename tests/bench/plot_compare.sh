#!/usr/bin/env bash
# Plots the benchmark sheet (make_plot_sheet.py: one A3 sheet, 600 lines, 40 Chinese texts) to PDF
# with quorlin-host ("-plot" in a console script), with ezdxf's draw command and with LibreCAD's
# dxf2pdf, one sheet and a batch of sheets each, and prints the whole-process wall time per sheet
# and what pdffonts finds in each PDF (texts kept as text with embedded fonts, or not).
# quorlin-host plots the batch in one process (one "-plot" per sheet), LibreCAD in one process (one
# file per sheet); ezdxf draws one file per process, so its batch is that many processes.
# Needs: /usr/bin/python3 with python3-ezdxf and python3-matplotlib, poppler-utils; librecad when
# installed (its rows are left out otherwise).
# Usage: plot_compare.sh   (BENCH_BATCH sheets in a batch, default 100; BENCH_RUNS runs, default 3;
#        QUORLIN_BUILD_DIR the build with quorlin-host, default build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QUORLIN_BUILD_DIR:-$root/build}
host=$build/host/app/quorlin-host
batch=${BENCH_BATCH:-100}
runs=${BENCH_RUNS:-3}
for tool in /usr/bin/python3 pdffonts pdfinfo; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target quorlin-host >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sheet=$work/sheet.dxf
/usr/bin/python3 "$root/tests/bench/make_plot_sheet.py" "$sheet"
mkdir -p "$work/batch"
for ((i = 1; i <= batch; i++)); do cp "$sheet" "$work/batch/sheet-$i.dxf"; done

# The host's profile names the example plotter folders (examples/plot-sample.sh does the same).
export HOME=$work/home APPDATA=$work/home/AppData/Roaming LOCALAPPDATA=$work/home/AppData/Local
export QT_QPA_PLATFORM=offscreen
mkdir -p "$APPDATA/cadhost/r25.1/chs"
cat >"$APPDATA/cadhost/r25.1/chs/profile.txt" <<PROFILE
PrinterConfigDir=$root/examples/plotters
PrinterDescDir=$root/examples/plotters
PrinterStyleSheetDir=$root/examples/plotters/styles
ACADDRV=$root/host/data/drv
PROFILE
# plot_script N FOLDER: N "-plot" runs of the A3 frame to FOLDER/q-K.pdf.
plot_script() {
  for ((k = 1; k <= $1; k++)); do
    printf -- '-plot\ny\nModel\nQuorlin_PDF.pc3\nISO_A3_(420.00_x_297.00_MM)\nM\nL\nN\nW\n0,0\n420,297\n'
    printf -- 'F\nC\nY\n\nY\nA\n%s/q-%d.pdf\nN\nY\n' "$2" "$k"
  done
}
mkdir -p "$work/q1" "$work/qn" "$work/e1" "$work/en" "$work/l1" "$work/ln"
plot_script 1 "$work/q1" >"$work/one.txt"
plot_script "$batch" "$work/qn" >"$work/batch.txt"

# seconds COMMAND...: wall time of one run.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}
# best SHEETS COMMAND...: the best of $runs runs, per sheet.
best() {
  local sheets=$1 b="" t
  shift
  for ((r = 0; r < runs; r++)); do
    t=$(seconds "$@")
    if [ -z "$b" ] || awk -v a="$t" -v c="$b" 'BEGIN { exit !(a < c) }'; then b=$t; fi
  done
  awk -v t="$b" -v n="$sheets" 'BEGIN { printf "%.3f", t / n }'
}
ezdxf_batch() {
  for ((i = 1; i <= batch; i++)); do
    /usr/bin/python3 -m ezdxf draw -o "$work/en/sheet-$i.pdf" "$work/batch/sheet-$i.dxf"
  done
}
# fonts PDF: how pdffonts sees the texts.
fonts() {
  local listed embedded
  listed=$(pdffonts "$1" 2>/dev/null | tail -n +3 | wc -l)
  embedded=$(pdffonts "$1" 2>/dev/null | tail -n +3 | awk '$(NF-4) == "yes"' | wc -l)
  if ((listed == 0)); then echo "no fonts (texts drawn as curves or left out)"; else echo "$listed fonts, $embedded embedded"; fi
}

q1=$(best 1 "$host" --console --script "$work/one.txt" "$sheet")
qn=$(best "$batch" "$host" --console --script "$work/batch.txt" "$sheet")
e1=$(best 1 /usr/bin/python3 -m ezdxf draw -o "$work/e1/sheet.pdf" "$sheet")
en=$(best "$batch" ezdxf_batch)
librecad=$(command -v librecad || true)
if [ -n "$librecad" ]; then
  l1=$(best 1 librecad dxf2pdf -a -p 420x297 -t "$work/l1" "$sheet")
  ln=$(best "$batch" librecad dxf2pdf -a -p 420x297 -t "$work/ln" "$work"/batch/sheet-*.dxf)
fi
# The host's start-up alone: the same process with a script that plots nothing.
printf '\n' >"$work/none.txt"
q0=$(best 1 "$host" --console --script "$work/none.txt" "$sheet")

echo "A3 sheet, 600 lines, 40 Chinese texts; batch of $batch; best of $runs runs; $(nproc) cores; $(date -u +%F)"
printf '| %-34s | %14s | %14s | %-48s |\n' "program" "1 sheet (s)" "per sheet in batch (s)" "texts in the PDF (pdffonts)"
printf '|%s|%s|%s|%s|\n' "---" "---:" "---:" "---"
printf '| %-34s | %14s | %14s | %-48s |\n' "quorlin-host -plot" "$q1" "$qn" "$(fonts "$work/q1/q-1.pdf")"
printf '| %-34s | %14s | %14s | %-48s |\n' "python3 -m ezdxf draw" "$e1" "$en" "$(fonts "$work/e1/sheet.pdf")"
[ -z "$librecad" ] ||
  printf '| %-34s | %14s | %14s | %-48s |\n' "librecad dxf2pdf" "$l1" "$ln" "$(fonts "$work/l1/sheet.pdf")"
echo "quorlin-host start-up and load without a plot: $q0 s; one sheet's PDF: $(stat -c %s "$work/q1/q-1.pdf") bytes"
awk -v q1="$q1" -v e1="$e1" -v q="$qn" -v e="$en" 'BEGIN { printf "one sheet: quorlin-host %.1f times faster than ezdxf; per sheet in the batch: %.0f times\n", e1 / q1, e / q }'
