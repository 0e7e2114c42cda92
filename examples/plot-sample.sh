#!/usr/bin/env bash
# Plots every sheet of sample.dxf into OUT/PDF with the console host and the plug-in loaded,
# running the generic batch (batch-sheets.txt) the way a user would: the host's profile, in a home
# folder under OUT, names a copy of examples/plotters as the plotter folders (the batch writes its
# generated devices there while it runs). The drawing is copied into OUT: the batch writes its PDFs
# into the folder "PDF" beside the drawing.
# Usage: plot-sample.sh HOST MODULE OUT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=$1 module=$2 out=$3
home=$out/home
export HOME=$home APPDATA=$home/AppData/Roaming LOCALAPPDATA=$home/AppData/Local
profile=$APPDATA/cadhost/r25.1/chs/profile.txt
mkdir -p "$(dirname "$profile")"
# ACADDRV: the driver files that come with the host.
cat >"$profile" <<PROFILE
# cadhost profile: name=value
PrinterConfigDir=$home/plotters
PrinterDescDir=$home/plotters
PrinterStyleSheetDir=$home/plotters/styles
ACADDRV=$here/../host/data/drv
PROFILE
rm -rf "$home/plotters"
cp -r "$here/plotters" "$home/plotters"
cp "$here/sample.dxf" "$out/sample.dxf"
"$host" --console --load "$module" --script "$here/batch-sheets.txt" "$out/sample.dxf"
