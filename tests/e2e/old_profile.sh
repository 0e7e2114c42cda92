#!/usr/bin/env bash
# The main job (examples/batch-sheets.txt on sample.dxf) in console mode, in homes whose profile an
# earlier host wrote, its folders made as that host made them:
#   earlier  the driver folders were the user's own "drv" only;
#   moved    they also named the drivers of the build that first ran there, since moved away.
# Each run makes JS-01.pdf .. JS-08.pdf, reports no missing driver, and leaves the driver folders the
# profile names as they were.
# Usage: old_profile.sh HOST MODULE EXAMPLES
set -uo pipefail
host=$1 module=$2 examples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/scratch_home.sh"
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/out.txt" ] && { echo "--- standard output:" >&2; cat "$work/out.txt" >&2; }
  [ -f "$work/err.txt" ] && { echo "--- standard error:" >&2; cat "$work/err.txt" >&2; }
  exit 1
}

for case in earlier moved; do
  home=$work/$case
  roamable=$home/AppData/Roaming/cadhost/r25.1/chs
  local_root=$home/AppData/Local/cadhost-local/r25.1/chs
  drivers='%LocalRootFolder%drv'
  [ "$case" = moved ] && drivers="$drivers;$work/gone/quorlin/build/host/app/data/drv"
  mkdir -p "$roamable/plotters/plot styles" "$local_root/drv" "$local_root/plotters/pmp files"
  cat >"$roamable/profile.txt" <<PROFILE
# cadhost profile: name=value
ACADDRV=$drivers
AutomaticPlotLog=1
Plot preview background=16777215
PrinterConfigDir=%RoamableRootFolder%plotters
PrinterDescDir=%LocalRootFolder%plotters/pmp files
PrinterStyleSheetDir=%RoamableRootFolder%plotters/plot styles
PROFILE
  cp "$roamable/profile.txt" "$work/profile-$case.txt"
  mkdir -p "$home/job"
  cp "$examples/sample.dxf" "$home/job/sample.dxf"
  HOME=$home APPDATA=$home/AppData/Roaming LOCALAPPDATA=$home/AppData/Local USERPROFILE=$home \
    "$host" --console --load "$module" --script "$examples/batch-sheets.txt" "$home/job/sample.dxf" \
    >"$work/out.txt" 2>"$work/err.txt" || fail "$case: the main job ended with status $?"
  grep -q '未找到' "$work/out.txt" && fail "$case: a file was reported missing"
  made=$(find "$home/job/PDF" -name 'JS-0[1-8].pdf' 2>/dev/null | wc -l)
  [ "$made" = 8 ] || fail "$case: $made of the eight PDFs made: $(ls "$home/job/PDF" 2>&1)"
  for pdf in "$home"/job/PDF/*.pdf; do
    qpdf --check "$pdf" >/dev/null 2>&1 || fail "$case: $(basename "$pdf") is damaged"
  done
  # The plug-in sets values of its own (AutomaticPlotLog); the driver folders stay as they were.
  [ "$(grep '^ACADDRV=' "$roamable/profile.txt")" = "ACADDRV=$drivers" ] ||
    fail "$case: the driver folders were rewritten: $(grep ACADDRV "$roamable/profile.txt")"
done
echo "profiles of earlier hosts (their own drivers only; a moved build's drivers): the main job made JS-01 .. JS-08, their driver folders untouched"
