#!/usr/bin/env bash
# Plots every sheet of sample.dxf into OUT with the console host and the plug-in loaded, running
# plot-sheets.txt the way a user would: the host's profile, in a home folder under OUT, names
# examples/plotters as the plotter folders. The drawing is copied into OUT, since the host writes a
# plot file named without a folder into the drawing's folder.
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
PrinterConfigDir=$here/plotters
PrinterDescDir=$here/plotters
PrinterStyleSheetDir=$here/plotters/styles
ACADDRV=$here/../host/data/drv
PROFILE
cp "$here/sample.dxf" "$out/sample.dxf"
"$host" --console --load "$module" --script "$here/plot-sheets.txt" "$out/sample.dxf"
