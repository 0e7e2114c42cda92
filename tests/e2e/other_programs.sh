#!/usr/bin/env bash
# other_programs.sh HOST FIXTURES E2E: drawings written by ezdxf in every version from R12 to R2018
# (tests/fixtures/make_other_program_drawings.py) are saved through the host twice; ezdxf checks
# each save (other_programs.py: R2018, audit clean, every entity and its data as read, the second
# save byte-identical to the first). Each drawing is then plotted to PNG and its pixels are checked
# (plot_pixels.py): every MINSERT copy drawn where it belongs, and the pattern hatch drawn.
set -uo pipefail
host=$(realpath "$1") fixtures=$(cd "$2" && pwd) e2e=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home APPDATA=$work/home/AppData/Roaming LOCALAPPDATA=$work/home/AppData/Local
examples=$(cd "$fixtures/../../examples" && pwd)
profile=$APPDATA/cadhost/r25.1/chs/profile.txt
mkdir -p "$(dirname "$profile")"
cat >"$profile" <<PROFILE
PrinterConfigDir=$examples/plotters
PrinterDescDir=$examples/plotters
PrinterStyleSheetDir=$examples/plotters/styles
ACADDRV=$examples/../host/data/drv
PROFILE

/usr/bin/python3 "$fixtures/make_other_program_drawings.py" "$work" || { echo "the fixture script failed"; exit 1; }

# The window (-10,-10)-(410,287) fitted to the 1680 x 1188 pixel medium: 4 pixels a unit.
plot_script=$work/plot.txt
printf -- '-plot\ny\nModel\nQuorlin_PNG.pc3\nA3_(1680.00_x_1188.00_Pixels)\nM\nL\nN\nW\n-10,-10\n410,287\nF\nC\nN\n.\nY\nA\nplot.png\nN\nY\n' >"$plot_script"

failed=0
for version in R12 R2000 R2004 R2007 R2010 R2013 R2018; do
  original=$work/other_$version.dxf first=$work/first_$version.dxf second=$work/second_$version.dxf
  if ! "$host" --save "$original" "$first" || ! "$host" --save "$first" "$second"; then
    echo "$version: a save failed"
    failed=1
    continue
  fi
  if ! report=$(cd "$work" && /usr/bin/python3 "$e2e/other_programs.py" "$original" "$first" "$second" 2>&1); then
    echo "$version:"
    echo "$report"
    failed=1
  fi
  rm -f "$work/plot.png"
  if ! "$host" --console --script "$plot_script" "$original" >"$work/plot.log" 2>&1; then
    echo "$version: the plot failed"
    cat "$work/plot.log"
    failed=1
    continue
  fi
  hatched=1
  [ "$version" = R12 ] && hatched=0
  convert "$work/plot.png" ppm:- >"$work/plot.ppm" 2>/dev/null ||
    { echo "$version: the plot is not a readable PNG"; failed=1; continue; }
  if ! report=$(/usr/bin/python3 "$e2e/plot_pixels.py" "$work/plot.ppm" "$hatched" 2>&1); then
    echo "$version: plot: $report"
    failed=1
  fi
done
((failed == 0)) && echo "R12 to R2018: saved twice, checked by ezdxf, plotted"
exit "$failed"
