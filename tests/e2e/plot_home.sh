# Sourced by the end-to-end scripts that plot. plot_home ROOT DRIVERS makes a scratch home in
# ROOT/home whose host profile names the empty plotter and style folders ROOT/plotters and
# ROOT/styles and the host's driver folder DRIVERS, and exports HOME, APPDATA, LOCALAPPDATA and
# USERPROFILE for it.
plot_home() {
  local root=$1 drivers=$2
  export HOME=$root/home APPDATA=$root/home/AppData/Roaming LOCALAPPDATA=$root/home/AppData/Local
  export USERPROFILE=$root/home
  mkdir -p "$root/plotters" "$root/styles" "$APPDATA/cadhost/r25.1/chs"
  cat >"$APPDATA/cadhost/r25.1/chs/profile.txt" <<PROFILE
PrinterConfigDir=$root/plotters
PrinterDescDir=$root/plotters
PrinterStyleSheetDir=$root/styles
ACADDRV=$drivers
PROFILE
}
